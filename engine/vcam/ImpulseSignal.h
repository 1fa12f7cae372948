// Impulse signals: the shape of one impulse over its duration.
//
// A signal maps the time since the impulse started (seconds) to a factor of its amplitude. Every
// shape is 0 at the start and 0 from the end of the duration on, so an impulse dies out by itself:
//   Bump    one push out along the impulse's direction and back, half a sine over the duration
//           (the frequency is not used);
//   Rumble  a sine of `frequency` hertz that fades linearly to nothing at the end.
// Pure functions, safe anywhere.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

enum class ImpulseShape { Bump, Rumble };

template <>
struct EnumNames<ImpulseShape> {
  static std::vector<std::string_view> Names() { return {"bump", "rumble"}; }
};

/// The signal's factor at `time` seconds into an impulse of `duration` seconds (0 outside it).
float EvaluateImpulse(ImpulseShape shape, float frequency, float duration, float time);

}  // namespace engine
