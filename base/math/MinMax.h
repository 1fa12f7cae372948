// A range of floats from `min` to `max`, edited as two numbers on components and data assets.
//
// The two-number constructor sorts its arguments, so a range made that way always has min <= max.
// Nothing else keeps the order: Expand with a negative amount may leave min above max, and the
// range made from no values at all starts inverted (min the largest float, max the lowest), so it
// contains nothing. Offset and Expand change the range in place and also return the changed copy.
// Ends count as inside: Contains(min) and Contains(max) are true. In data it is a record:
// {"min": 1, "max": 2}; the two numbers are read as they stand (an inverted range stays inverted).
#pragma once

#include <span>
#include <string>

#include "engine/core/TypeInfo.h"

namespace Tovik::Base {

struct MinMax {
  M3D_RECORD(MinMax)
  static void Describe(engine::TypeBuilder<MinMax>& type) {
    type.Field("min", &MinMax::min);
    type.Field("max", &MinMax::max);
  }

  float min = 0.0f;
  float max = 0.0f;

  /// The range [0, 0].
  MinMax() = default;
  /// The range between the two values, whichever order they come in.
  MinMax(float minimum, float maximum);
  /// The smallest range holding every value; with no values, min = 3.4028235e38, max = -3.4028235e38.
  explicit MinMax(std::span<const float> values);

  /// Moves both ends by amount; returns the changed range.
  MinMax Offset(float amount);
  /// Widens the range by amount, half at each end (a negative amount narrows it); returns the change.
  MinMax Expand(float amount);

  /// A uniform float in [min, max] from the engine's global generator (one draw).
  float GetRandomValue() const;
  /// True when min <= value <= max.
  bool Contains(float value) const;
  /// min + (max - min) * part, unclamped: part 0 is min, 1 is max, others extrapolate.
  float GetScaledValue(float part) const;
  /// min below the range, max above it, else value itself (min wins on an inverted range).
  float Clamp(float value) const;
  /// "min - max", each in the shortest text that reads back as the same float ("1 - 2.5").
  std::string ToString() const;

  bool operator==(const MinMax&) const = default;
};

}  // namespace Tovik::Base
