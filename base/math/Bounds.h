// An axis-aligned box in 3D, given by its lowest and highest corners.
//
// A plain value with no rules of its own: nothing keeps min below max, and the helpers that read a
// box take the corners as they are.
#pragma once

#include <glm/vec3.hpp>

namespace Tovik::Base {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  /// The point halfway between the corners.
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  /// The box's extent along each axis, max - min.
  glm::vec3 Size() const { return max - min; }

  bool operator==(const Bounds&) const = default;
};

}  // namespace Tovik::Base
