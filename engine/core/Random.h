// The engine's global random generator: one seedable stream for the whole game, so that a test or
// a recorded run can fix every draw with one seed. Main thread only.
//
// Ranges: Value() is uniform in [0, 1] with both ends possible; Range(float, float) has both ends
// possible; Range(int, int) excludes the upper bound (and returns the lower bound when the range
// is empty).
#pragma once

#include <cstdint>

namespace engine::Random {

/// Restarts the stream; the same seed gives the same sequence of draws.
void Seed(std::uint32_t seed);
/// Uniform float in [0, 1], both ends possible.
float Value();
/// Uniform float between the bounds, both ends possible; the bounds may come in either order.
float Range(float min, float max);
/// Uniform integer in [min, max); min when max <= min.
int Range(int min, int max);

}  // namespace engine::Random
