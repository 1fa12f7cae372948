/*
 * Fills position, rotation and scale from one and the same space, so a snapshot never mixes world
 * with local values.
 */
#include "base/math/Prs.h"

#include "engine/core/Transform.h"

namespace Tovik::Base {

Prs::Prs(const engine::Transform& transform, Space space) {
  if (space == Space::World) {
    position = transform.Position();
    rotation = transform.Rotation();
    scale = transform.LossyScale();
  } else {
    position = transform.LocalPosition();
    rotation = transform.LocalRotation();
    scale = transform.LocalScale();
  }
}

}  // namespace Tovik::Base
