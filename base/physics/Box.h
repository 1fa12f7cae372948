// An oriented box in world space: what the box queries of PhysicsHelper sweep and test, and what a
// box collider turns into (BoxColliderExtensions::GetWorldBox).
#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Tovik::Base {

/// Shared like a reference (callers pass std::shared_ptr<Box>); the fields are public.
class Box {
 public:
  /// A box at `center` with `halfExtents` along its own axes, turned by `orientation`.
  Box(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation)
      : halfExtents(halfExtents), center(center), rotation(orientation) {}
  /// An axis-aligned box.
  Box(glm::vec3 center, glm::vec3 halfExtents) : Box(center, halfExtents, glm::quat(1, 0, 0, 0)) {}

  glm::vec3 halfExtents;  // half the size along each local axis
  glm::vec3 center;       // world space
  glm::quat rotation;     // world space
};

}  // namespace Tovik::Base
