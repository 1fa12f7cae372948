// A snapshot of a pose with its scale: position, rotation and scale, taken together so that they
// can be stored and put back as one value. It is a plain value; it follows nothing after it is taken.
// Taken from a transform, it holds the local values (Space::Self) or the world position, rotation
// and lossy scale (Space::World; the lossy scale is exact only without skew).
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "base/math/Space.h"

namespace engine {
class Transform;
}

namespace Tovik::Base {

struct Prs {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z: the identity
  glm::vec3 scale{1.0f};

  /// The untouched pose: at the origin, not turned, scale 1.
  Prs() = default;
  /// Stores the three values as given.
  Prs(glm::vec3 position, glm::quat rotation, glm::vec3 scale)
      : position(position), rotation(rotation), scale(scale) {}
  /// The transform's local position, rotation and scale (Self), or its world position, rotation and
  /// lossy scale (World).
  Prs(const engine::Transform& transform, Space space);

  bool operator==(const Prs&) const = default;
};

}  // namespace Tovik::Base
