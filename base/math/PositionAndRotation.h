// A snapshot of a pose without scale: a position and a rotation, stored together as one value (the
// observable position-and-rotation value keeps one). It is a plain value; it follows nothing after
// it is taken. Taken from a transform, it holds the local pose (Space::Self, relative to the parent)
// or the world pose (Space::World). In data it is a record: {"position": [x, y, z], "rotation": ...},
// each read like the engine's own position and rotation fields.
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "base/math/Space.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Transform;
}

namespace Tovik::Base {

struct PositionAndRotation {
  M3D_RECORD(PositionAndRotation)
  static void Describe(engine::TypeBuilder<PositionAndRotation>& type) {
    type.Field("position", &PositionAndRotation::position);
    type.Field("rotation", &PositionAndRotation::rotation);
  }

  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z: the identity

  /// At the origin, not turned.
  PositionAndRotation() = default;
  /// Stores the two values as given.
  PositionAndRotation(glm::vec3 position, glm::quat rotation) : position(position), rotation(rotation) {}
  /// The transform's local position and rotation (Self) or its world position and rotation (World).
  PositionAndRotation(const engine::Transform& t, Space space);

  bool operator==(const PositionAndRotation&) const = default;
};

}  // namespace Tovik::Base
