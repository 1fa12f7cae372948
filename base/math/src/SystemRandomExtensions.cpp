/*
 * Shapes one draw per call from the caller's generator, which holds all the state.
 */
#include "base/math/SystemRandomExtensions.h"

namespace Tovik::Base::SystemRandomExtensions {

float NextFloat(SystemRandom& r) { return static_cast<float>(r.NextDouble()); }

// With min 2 and max 6, a draw of 0.25 gives 4 * 0.25 + 2 = 3.
float NextFloat(SystemRandom& r, float min, float max) {
  return (max - min) * static_cast<float>(r.NextDouble()) + min;
}

float NextSign(SystemRandom& r) { return r.NextDouble() < 0.5 ? -1.0f : 1.0f; }

int NextSignAsInt(SystemRandom& r) { return r.NextDouble() < 0.5 ? -1 : 1; }

bool NextBool(SystemRandom& r) { return r.NextDouble() >= 0.5; }

}  // namespace Tovik::Base::SystemRandomExtensions
