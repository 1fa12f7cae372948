#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::Math {
namespace {

// The work is done in double: the float inputs are exact values, so the thresholds below only
// have to separate real degeneracy from double rounding, and near-degenerate inputs (gimbal lock,
// nearly parallel vectors, tiny angles) still come out as accurate as a float can hold.

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kDegToRad = kPi / 180.0;

// Below this cos(x), ToEuler treats the rotation as gimbal locked. A float quaternion made for
// exactly 90 degrees has cos(x) up to about 2e-7, and folding its roll into y costs at most
// about 1e-6 radians of rotation.
constexpr double kGimbalCos = 1e-6;
// Below this sine of the angle between them, two directions count as parallel.
constexpr double kParallelSin = 1e-6;

glm::dquat ToDouble(const glm::quat& q) { return glm::dquat(q.w, q.x, q.y, q.z); }

glm::quat ToFloat(const glm::dquat& q) {
  return glm::normalize(glm::quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                                  static_cast<float>(q.z)));
}

// glm::normalize gives identity for a zero quaternion, which is the documented result.
glm::dquat UnitDouble(const glm::quat& q) { return glm::normalize(ToDouble(q)); }

// An angle in degrees wrapped into [0, 360) as a float. The float rounding of a value just below
// 360 would give 360 itself, which is the same angle as 0.
float WrapDegrees(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f) f = 0.0f;
  return f + 0.0f;  // turns -0 into +0
}

// The angle in radians between two unit quaternions taken as 4-vectors, along the shorter way
// (so in [0, pi/2]). The half-angle form keeps small angles exact, where acos(dot) would not.
double ArcBetween(const glm::dquat& a, const glm::dquat& b) {
  glm::dquat c = glm::dot(a, b) < 0.0 ? -b : b;
  return 2.0 * std::atan2(glm::length(a - c), glm::length(a + c));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, double t) {
  glm::dquat da = UnitDouble(a);
  glm::dquat db = UnitDouble(b);
  if (glm::dot(da, db) < 0.0) db = -db;
  double arc = ArcBetween(da, db);
  double sinArc = std::sin(arc);
  if (sinArc < 1e-12) return ToFloat(da * (1.0 - t) + db * t);
  return ToFloat(da * (std::sin((1.0 - t) * arc) / sinArc) + db * (std::sin(t * arc) / sinArc));
}

glm::dquat FromToDouble(glm::dvec3 from, glm::dvec3 to) {
  double fromLength = glm::length(from);
  double toLength = glm::length(to);
  if (fromLength == 0.0 || toLength == 0.0) return glm::dquat(1.0, 0.0, 0.0, 0.0);
  glm::dvec3 a = from / fromLength;
  glm::dvec3 b = to / toLength;
  glm::dvec3 axis = glm::cross(a, b);
  double sinAngle = glm::length(axis);
  double cosAngle = glm::dot(a, b);
  if (sinAngle > 1e-12) return glm::angleAxis(std::atan2(sinAngle, cosAngle), axis / sinAngle);
  if (cosAngle > 0.0) return glm::dquat(1.0, 0.0, 0.0, 0.0);
  // Opposite directions: any perpendicular axis works; a turn about the one nearest to world up
  // is what a player would expect (turning round rather than flipping over).
  glm::dvec3 perpendicular = glm::dvec3(0.0, 1.0, 0.0) - a.y * a;
  if (glm::length(perpendicular) < 1e-3) perpendicular = glm::dvec3(1.0, 0.0, 0.0) - a.x * a;
  return glm::angleAxis(kPi, glm::normalize(perpendicular));
}

}  // namespace

bool Approximately(float a, float b) {
  if (a == b) return true;
  float difference = std::fabs(a - b);
  if (!std::isfinite(difference)) return false;
  return difference <= std::max(1e-6f, 1e-5f * std::max(std::fabs(a), std::fabs(b)));
}

glm::quat FromEuler(glm::vec3 degrees) {
  glm::dquat qx = glm::angleAxis(degrees.x * kDegToRad, glm::dvec3(1.0, 0.0, 0.0));
  glm::dquat qy = glm::angleAxis(degrees.y * kDegToRad, glm::dvec3(0.0, 1.0, 0.0));
  glm::dquat qz = glm::angleAxis(degrees.z * kDegToRad, glm::dvec3(0.0, 0.0, 1.0));
  return ToFloat(qy * qx * qz);
}

glm::vec3 ToEuler(const glm::quat& rotation) {
  glm::dvec4 q = glm::dvec4(rotation.x, rotation.y, rotation.z, rotation.w);
  double length = glm::length(q);
  if (length == 0.0) return glm::vec3(0.0f);
  q /= length;
  double x = q.x, y = q.y, z = q.z, w = q.w;
  // Entries (row, column) of the rotation matrix Ry(b) * Rx(a) * Rz(c):
  // m12 = -sin a, m02 = sin b cos a, m22 = cos b cos a, m10 = cos a sin c, m11 = cos a cos c.
  double m12 = 2.0 * (y * z - w * x);
  double m02 = 2.0 * (x * z + w * y);
  double m22 = 1.0 - 2.0 * (x * x + y * y);
  double cosX = std::hypot(m02, m22);
  double angleX = std::atan2(-m12, cosX);
  double angleY, angleZ;
  if (cosX > kGimbalCos) {
    angleY = std::atan2(m02, m22);
    angleZ = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));
  } else {
    // Gimbal lock: y and z turn about the same axis. With z = 0, m00 = cos b and m20 = -sin b.
    angleY = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));
    angleZ = 0.0;
  }
  return glm::vec3(WrapDegrees(angleX * kRadToDeg), WrapDegrees(angleY * kRadToDeg),
                   WrapDegrees(angleZ * kRadToDeg));
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
  glm::dvec3 a = axis;
  double length = glm::length(a);
  if (length == 0.0) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return ToFloat(glm::angleAxis(degrees * kDegToRad, a / length));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  glm::dvec3 f = forward;
  double forwardLength = glm::length(f);
  if (forwardLength == 0.0) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  f /= forwardLength;
  glm::dvec3 u = up;
  glm::dvec3 right = glm::cross(u, f);
  double rightLength = glm::length(right);
  if (rightLength <= kParallelSin * glm::length(u)) {
    return ToFloat(FromToDouble(glm::dvec3(0.0, 0.0, 1.0), f));
  }
  right /= rightLength;
  glm::dmat3 basis(right, glm::cross(f, right), f);
  return ToFloat(glm::quat_cast(basis));
}

float Angle(const glm::quat& a, const glm::quat& b) {
  double arc = ArcBetween(UnitDouble(a), UnitDouble(b));
  return std::min(180.0f, static_cast<float>(2.0 * arc * kRadToDeg));
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
  return ToFloat(FromToDouble(glm::dvec3(from), glm::dvec3(to)));
}

glm::mat4 Compose(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale) {
  glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

void Decompose(const glm::mat4& matrix, glm::vec3& position, glm::quat& rotation, glm::vec3& scale) {
  position = glm::vec3(matrix[3]);
  glm::vec3 axisX = glm::vec3(matrix[0]);
  glm::vec3 axisY = glm::vec3(matrix[1]);
  glm::vec3 axisZ = glm::vec3(matrix[2]);
  scale = glm::vec3(glm::length(axisX), glm::length(axisY), glm::length(axisZ));
  // A rotation cannot mirror; the mirror goes into the x scale, and the x axis is read flipped.
  if (glm::dot(glm::cross(axisX, axisY), axisZ) < 0.0f) {
    scale.x = -scale.x;
    axisX = -axisX;
  }
  bool hasX = scale.x != 0.0f, hasY = scale.y != 0.0f, hasZ = scale.z != 0.0f;
  if (hasZ) {
    rotation = LookRotation(axisZ, hasY ? axisY : glm::cross(axisZ, axisX));
  } else if (hasY) {
    rotation = hasX ? LookRotation(glm::cross(axisX, axisY), axisY) : FromToRotation(Up, axisY);
  } else if (hasX) {
    rotation = FromToRotation(Right, axisX);
  } else {
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
}

float MoveTowards(float current, float target, float maxDelta) {
  float difference = target - current;
  if (std::fabs(difference) <= maxDelta) return target;
  return current + (difference > 0.0f ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
  glm::vec3 difference = target - current;
  float distance = glm::length(difference);
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + difference * (maxDelta / distance);
}

float DeltaAngle(float a, float b) {
  double r = std::fmod(static_cast<double>(b) - static_cast<double>(a), 360.0);
  if (r < 0.0) r += 360.0;
  if (r > 180.0) r -= 360.0;
  float f = static_cast<float>(r);
  // Just over a half turn, the float rounding can land on -180, which is the same as +180.
  if (f <= -180.0f) f = 180.0f;
  return f + 0.0f;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  double r = std::fmod(static_cast<double>(t), static_cast<double>(length));
  if (r < 0.0) r += length;
  float f = static_cast<float>(r);
  if (f >= length) f = 0.0f;
  return f + 0.0f;
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  double angle = 2.0 * ArcBetween(UnitDouble(from), UnitDouble(to)) * kRadToDeg;
  if (angle == 0.0 || angle <= maxDegrees) {
    // Handing back the target itself lets a caller see that the turn has ended.
    return std::fabs(glm::length(to) - 1.0f) <= 1e-6f ? to : glm::normalize(to);
  }
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return SlerpUnclamped(a, b, std::clamp(static_cast<double>(t), 0.0, 1.0));
}

}  // namespace engine::Math
