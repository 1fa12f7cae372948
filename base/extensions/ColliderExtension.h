// Helpers on colliders: reaching the thing a collider belongs to through its rigid body.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Tovik::Base::ColliderExtension {

/// When the collider is attached to a rigid body, `value` is the first T on that body's object
/// (which may be an ancestor of the collider's); else null. True when one was found.
template <class T>
bool TryGetComponentOnBody(const engine::Collider& c, T*& value) {
  const engine::RigidBody* body = c.AttachedBody();
  value = body ? body->Owner().GetComponent<T>() : nullptr;
  return value != nullptr;
}

}  // namespace Tovik::Base::ColliderExtension
