#include "base/ballistics/Ballistics.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

namespace Ballistics {
namespace {

constexpr float kUnitLength = 0.00001f;  // below this a ground distance has no usable direction

glm::vec3 GroundDirection(glm::vec3 ground) {
  const float length = glm::length(ground);
  return length > kUnitLength ? ground / length : glm::vec3(0.0f);
}

bool IsPositive(double t) { return t > 0.0; }  // false for NaN as well

// The arc through height b at half the time and height c at the end, from height a: with
// y(t) = a + vy t - g t^2 / 2, the conditions y(T/2) = b and y(T) = c solve to these two.
void LateralArc(float a, float b, float c, float time, float& verticalSpeed, float& gravity) {
  gravity = -4.0f * (a - 2.0f * b + c) / (time * time);
  verticalSpeed = -(3.0f * a - 4.0f * b + c) / time;
}

}  // namespace

float ballistic_range(float speed, float gravity, float initial_height) {
  constexpr float cos45 = 0.70710677f;
  constexpr float sin45 = 0.70710677f;
  const float vy = speed * sin45;
  return (speed * cos45 / gravity) * (vy + std::sqrt(vy * vy + 2.0f * gravity * initial_height));
}

int solve_ballistic_arc(glm::vec3 proj_pos, float proj_speed, glm::vec3 target, float gravity, glm::vec3& s0,
                        glm::vec3& s1) {
  s0 = s1 = glm::vec3(0.0f);
  const glm::vec3 diff = target - proj_pos;
  const glm::vec3 ground(diff.x, 0.0f, diff.z);
  const float x = glm::length(ground);
  const float y = diff.y;
  const float v = proj_speed;
  const float g = gravity;

  // tan(angle) = (v^2 +- sqrt(v^4 - g (g x^2 + 2 y v^2))) / (g x); a negative root is out of reach.
  const float v2 = v * v;
  const float root = v2 * v2 - g * (g * x * x + 2.0f * y * v2);
  if (root < 0.0f) return 0;
  const float sqrtRoot = std::sqrt(root);
  const float flat = std::atan2(v2 - sqrtRoot, g * x);
  const float steep = std::atan2(v2 + sqrtRoot, g * x);

  const glm::vec3 dir = GroundDirection(ground);
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  s0 = dir * std::cos(flat) * v + up * std::sin(flat) * v;
  if (flat == steep) return 1;
  s1 = dir * std::cos(steep) * v + up * std::sin(steep) * v;
  return 2;
}

int solve_ballistic_arc(glm::vec3 proj_pos, float proj_speed, glm::vec3 target_pos, glm::vec3 target_velocity,
                        float gravity, glm::vec3& s0, glm::vec3& s1) {
  s0 = s1 = glm::vec3(0.0f);
  const double dx = double(target_pos.x) - double(proj_pos.x);
  const double dy = double(target_pos.y) - double(proj_pos.y);
  const double dz = double(target_pos.z) - double(proj_pos.z);
  const double ux = target_velocity.x;
  const double uy = target_velocity.y;
  const double uz = target_velocity.z;
  const double speed = proj_speed;
  const double h = 0.5 * double(gravity);

  // The meeting times. Fired with velocity f, the projectile is at proj_pos + f t - (0, h, 0) t^2;
  // the target is at target_pos + u t. They meet at time t when
  //     f(t) = (d + u t + H t^2) / t,   with d = target_pos - proj_pos and H = (0, h, 0),
  // and the shot is possible when that velocity has the launch speed: |f(t)|^2 = S^2. Multiplying
  // by t^2 (t > 0) gives |d + u t + H t^2|^2 = S^2 t^2, and expanding the square of the sum,
  //     (H.H) t^4 + 2 (H.u) t^3 + (u.u + 2 H.d) t^2 + 2 (d.u) t + d.d = S^2 t^2,
  // where H.H = h^2, H.u = h uy and H.d = h dy. So the quartic in t is
  //     c0 = h^2
  //     c1 = 2 h uy
  //     c2 = ux^2 + uy^2 + uz^2 + 2 h dy - S^2
  //     c3 = 2 (dx ux + dy uy + dz uz)
  //     c4 = dx^2 + dy^2 + dz^2.
  // Zero gravity would make c0 zero, which the quartic solver does not accept; gravity is positive.
  const double c0 = h * h;
  const double c1 = 2.0 * h * uy;
  const double c2 = ux * ux + uy * uy + uz * uz + 2.0 * h * dy - speed * speed;
  const double c3 = 2.0 * (dx * ux + dy * uy + dz * uz);
  const double c4 = dx * dx + dy * dy + dz * dz;

  double times[4];
  const int count = SolveQuartic(c0, c1, c2, c3, c4, times[0], times[1], times[2], times[3]);
  // The two earliest positive times, in ascending order.
  double earliest[2];
  int solutions = 0;
  for (int i = 0; i < count; ++i) {
    const double t = times[i];
    if (!IsPositive(t)) continue;
    if (solutions < 2) {
      earliest[solutions++] = t;
      if (solutions == 2 && earliest[1] < earliest[0]) std::swap(earliest[0], earliest[1]);
    } else if (t < earliest[1]) {
      earliest[1] = t;
      if (earliest[1] < earliest[0]) std::swap(earliest[0], earliest[1]);
    }
  }

  glm::vec3* outputs[] = {&s0, &s1};
  for (int i = 0; i < solutions; ++i) {
    const double t = earliest[i];
    *outputs[i] =
        glm::vec3(static_cast<float>((dx + ux * t) / t), static_cast<float>((dy + uy * t + h * t * t) / t),
                  static_cast<float>((dz + uz * t) / t));
  }
  return solutions;
}

bool solve_ballistic_arc_lateral(glm::vec3 proj_pos, float lateral_speed, glm::vec3 target_pos,
                                 float max_height, glm::vec3& fire_velocity, float& gravity) {
  fire_velocity = glm::vec3(0.0f);
  gravity = std::numeric_limits<float>::quiet_NaN();
  const glm::vec3 ground(target_pos.x - proj_pos.x, 0.0f, target_pos.z - proj_pos.z);
  const float range = glm::length(ground);
  if (range == 0.0f) return false;

  const float time = range / lateral_speed;
  fire_velocity = GroundDirection(ground) * lateral_speed;
  LateralArc(proj_pos.y, max_height, target_pos.y, time, fire_velocity.y, gravity);
  return true;
}

bool solve_ballistic_arc_lateral(glm::vec3 proj_pos, float lateral_speed, glm::vec3 target,
                                 glm::vec3 target_velocity, float max_height_offset, glm::vec3& fire_velocity,
                                 float& gravity, glm::vec3& impact_point) {
  fire_velocity = glm::vec3(0.0f);
  gravity = 0.0f;
  impact_point = glm::vec3(0.0f);

  // On the ground plane the projectile covers lateral_speed * t while the target moves to d + tv t:
  // |d + tv t|^2 = (lateral_speed t)^2.
  const glm::vec3 tv(target_velocity.x, 0.0f, target_velocity.z);
  const glm::vec3 d(target.x - proj_pos.x, 0.0f, target.z - proj_pos.z);
  const double c0 = double(glm::dot(tv, tv)) - double(lateral_speed) * double(lateral_speed);
  const double c1 = 2.0 * double(glm::dot(d, tv));
  const double c2 = glm::dot(d, d);
  double t0 = std::numeric_limits<double>::quiet_NaN();
  double t1 = t0;
  if (IsZero(c0)) {
    // The target's ground speed equals the lateral speed: the equation is linear, c1 t + c2 = 0,
    // and the quadratic solver would divide by zero. It has a meeting time when the target comes
    // towards the launch point (c1 < 0).
    if (c1 != 0.0) t0 = -c2 / c1;
  } else {
    SolveQuadric(c0, c1, c2, t0, t1);
  }

  const bool valid0 = IsPositive(t0);
  const bool valid1 = IsPositive(t1);
  if (!valid0 && !valid1) return false;
  float t = 0.0f;
  if (valid0 && valid1) {
    t = std::min(static_cast<float>(t0), static_cast<float>(t1));
  } else {
    t = static_cast<float>(valid0 ? t0 : t1);
  }

  impact_point = target + target_velocity * t;
  const glm::vec3 ground(impact_point.x - proj_pos.x, 0.0f, impact_point.z - proj_pos.z);
  fire_velocity = GroundDirection(ground) * lateral_speed;
  const float a = proj_pos.y;
  const float c = impact_point.y;
  const float b = std::max(a, c) + max_height_offset;
  LateralArc(a, b, c, t, fire_velocity.y, gravity);
  return true;
}

}  // namespace Ballistics
