#include "base/math/MiscMath.h"

#include <cmath>
#include <glm/ext/quaternion_trigonometric.hpp>

namespace Tovik::Base::MiscMath {
namespace {

// Whole number nearest to q, halves to even. The quotient arrives as a float but is rounded in
// double: floor(q + 0.5) in float would push 0.49999997 up to 1 and 8388609 up to 8388610.
double RoundHalfToEven(float quotient) {
  const double q = quotient;
  const double whole = std::trunc(q);
  const double fraction = q - whole;
  const bool wholeIsEven = std::fmod(whole, 2.0) == 0.0;
  if (q >= 0.0) {
    if (fraction == 0.5) return wholeIsEven ? whole : whole + 1.0;
    return std::floor(q + 0.5);
  }
  if (fraction == -0.5) return wholeIsEven ? whole : whole - 1.0;
  return std::ceil(q - 0.5);
}

}  // namespace

glm::quat LookRotation2D(glm::vec2 direction) {
  // A turn by a about z takes (0, 1, 0) to (-sin a, cos a, 0); matching it to the direction gives
  // a = atan2(-x, y). Right then becomes up x forward, so this is the look rotation with forward
  // (0, 0, 1) and up (x, y, 0). atan2(0, 0) is 0: a zero direction leaves the identity.
  const float angle = std::atan2(-direction.x, direction.y);
  return glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
}

float GetShortAngle(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

float RoundTo(float f, float roundTo) { return static_cast<float>(RoundHalfToEven(f / roundTo)) * roundTo; }

int RoundToInt(float f, int roundTo) {
  return static_cast<int>(RoundHalfToEven(f / static_cast<float>(roundTo))) * roundTo;
}

float FloorTo(float f, float floorTo) { return std::floor(f / floorTo) * floorTo; }

int FloorToInt(float f, int floorTo) {
  return static_cast<int>(std::floor(f / static_cast<float>(floorTo))) * floorTo;
}

float CeilTo(float f, float ceilTo) { return std::ceil(f / ceilTo) * ceilTo; }

int CeilToInt(float f, int ceilTo) {
  return static_cast<int>(std::ceil(f / static_cast<float>(ceilTo))) * ceilTo;
}

}  // namespace Tovik::Base::MiscMath
