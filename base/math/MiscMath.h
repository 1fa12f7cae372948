// Small float helpers: rounding to a step, folding an angle once, and the 2D look rotation.
//
// Rounding to a step divides by the step, rounds the quotient to a whole number and multiplies
// back. RoundTo and RoundToInt send a quotient that lies exactly halfway to the even neighbour
// (2.5 steps become 2, 3.5 become 4, -2.5 become -2); every other quotient goes to the nearest
// whole number. FloorTo and CeilTo round the quotient down or up. The Int forms take an integer
// step and return an integer. The step must not be 0 (the helpers do not check), and the rounded
// quotient times the step must fit in an int for the Int forms.
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>

namespace Tovik::Base::MiscMath {

/// The turn about the z axis that points the local up axis (0, 1, 0) along direction (x, y), with
/// forward staying (0, 0, 1). A zero direction gives the identity.
glm::quat LookRotation2D(glm::vec2 direction);

/// angle - 360 when angle is above 180 degrees, else angle; folds once only (540 gives 180).
float GetShortAngle(float angle);

/// f rounded to the nearest multiple of roundTo, halfway cases to an even number of steps.
float RoundTo(float f, float roundTo);
/// As RoundTo, with an integer step and result.
int RoundToInt(float f, int roundTo);
/// The largest multiple of floorTo not above f.
float FloorTo(float f, float floorTo);
/// As FloorTo, with an integer step and result.
int FloorToInt(float f, int floorTo);
/// The smallest multiple of ceilTo not below f.
float CeilTo(float f, float ceilTo);
/// As CeilTo, with an integer step and result.
int CeilToInt(float f, int ceilTo);

}  // namespace Tovik::Base::MiscMath
