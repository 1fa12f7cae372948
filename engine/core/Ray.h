// A half-line in world space: what a camera casts through a screen point and the physics follows.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when made by the engine

  /// The point `distance` metres along the ray.
  glm::vec3 PointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
