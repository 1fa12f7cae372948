/*
 * Copies a transform's pose into the two fields once, at construction.
 */
#include "base/math/PositionAndRotation.h"

#include "engine/core/Transform.h"

namespace Tovik::Base {

PositionAndRotation::PositionAndRotation(const engine::Transform& t, Space space) {
  if (space == Space::World) {
    position = t.Position();
    rotation = t.Rotation();
  } else {
    // Any space other than World is read as local.
    position = t.LocalPosition();
    rotation = t.LocalRotation();
  }
}

}  // namespace Tovik::Base
