// A box collider as an oriented world-space Box, for the box queries and debug drawing.
#pragma once

#include <memory>

#include "base/physics/Box.h"
#include "engine/physics/BoxCollider.h"

namespace Tovik::Base::BoxColliderExtensions {

/// The collider's box in world space: its centre through the object's transform (parents
/// included), half its size times the transform's lossy scale, and the transform's world rotation.
std::shared_ptr<Box> GetWorldBox(const engine::BoxCollider& collider);

}  // namespace Tovik::Base::BoxColliderExtensions
