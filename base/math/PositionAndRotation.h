// A snapshot of a pose without scale: a position and a rotation, stored together as one value (the
// observable position-and-rotation value keeps one). It is a plain value; it follows nothing after
// it is taken.
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace Tovik::Base {

struct PositionAndRotation {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z: the identity

  /// At the origin, not turned.
  PositionAndRotation() = default;
  /// Stores the two values as given.
  PositionAndRotation(glm::vec3 position, glm::quat rotation) : position(position), rotation(rotation) {}

  bool operator==(const PositionAndRotation&) const = default;
};

}  // namespace Tovik::Base
