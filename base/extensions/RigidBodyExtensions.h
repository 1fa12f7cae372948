// Helpers on rigid bodies.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"

namespace Tovik::Base::RigidBodyExtensions {

/// Slows the body by an independent linear drag per axis, meant for once per physics step: with
/// dt the fixed step, each velocity component v becomes v x (1 - drag x dt) (a factor below 0
/// reverses it).
inline void ApplyDrag(engine::RigidBody& body, glm::vec3 drag) {
  const float dt = engine::Time::FixedDeltaTime();
  body.SetVelocity(body.Velocity() * (glm::vec3(1.0f) - drag * dt));
}

}  // namespace Tovik::Base::RigidBodyExtensions
