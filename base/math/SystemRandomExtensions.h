// Random floats, signs and booleans drawn from a SystemRandom.
//
// Each helper draws exactly one double d in [0, 1) from the generator, so a seeded generator
// gives a fixed sequence of results whatever mix of helpers is called. The half-way point belongs
// to the upper side: d = 0.5 gives the sign +1 and true.
#pragma once

#include "base/math/SystemRandom.h"

namespace Tovik::Base::SystemRandomExtensions {

/// d as a float (the conversion may round a d just below 1 up to 1.0f).
float NextFloat(SystemRandom& r);
/// (max - min) * d + min, with d as a float; max only comes up when d rounds to 1.0f.
float NextFloat(SystemRandom& r, float min, float max);
/// -1 when d < 0.5, else +1.
float NextSign(SystemRandom& r);
/// -1 when d < 0.5, else +1, as an integer.
int NextSignAsInt(SystemRandom& r);
/// True when d >= 0.5.
bool NextBool(SystemRandom& r);

}  // namespace Tovik::Base::SystemRandomExtensions
