/*
 * Draws random start points and directions for new particles from the global generator. Sample()
 * switches on the kind: a sphere takes its direction from RandomDirection(), while a cone uses one
 * disc point for both position and lean.
 */
#include "engine/fx/EmitterShape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

glm::vec3 RandomDirection() {
  float z = Random::Range(-1.0f, 1.0f);
  float phi = Random::Value() * kTwoPi;
  // Drawing z evenly gives directions uniform over the sphere; r is the circle's radius at that
  // height, so z = 0.6 gives r = 0.8.
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void EmitterShape::Describe(TypeBuilder<EmitterShape>& type) {
  type.Field("kind", &EmitterShape::kind);
  type.Field("angle", &EmitterShape::angle).Range(0.0f, 89.0f);
  type.Field("radius", &EmitterShape::radius).Range(0.0f, 1000.0f);
  type.Field("size", &EmitterShape::size);
}

EmitterSample EmitterShape::Sample() const {
  EmitterSample s;
  switch (kind) {
    case EmitterShapeKind::Cone: {
      // A uniform point of the unit disc; its distance from the centre sets how far the direction
      // leans out, so the spread grows towards the rim as a cone's does.
      float r = std::sqrt(Random::Value());
      float phi = Random::Value() * kTwoPi;
      glm::vec2 disc{r * std::cos(phi), r * std::sin(phi)};
      float spread = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
      s.position = glm::vec3(disc * radius, 0.0f);
      s.direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
      break;
    }
    case EmitterShapeKind::Sphere: {
      glm::vec3 dir = RandomDirection();
      // The cube root keeps the density even by volume: a draw of 0.125 lands at half the radius,
      // which bounds an eighth of the ball.
      s.position = dir * (radius * std::cbrt(Random::Value()));
      s.direction = dir;
      break;
    }
    case EmitterShapeKind::Box: {
      s.position = {Random::Range(-0.5f, 0.5f) * size.x, Random::Range(-0.5f, 0.5f) * size.y,
                    Random::Range(-0.5f, 0.5f) * size.z};
      s.direction = {0.0f, 0.0f, 1.0f};
      break;
    }
  }
  return s;
}

}  // namespace engine
