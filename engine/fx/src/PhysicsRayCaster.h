// The seam between particle collisions and the physics package: the ray caster that the particle
// runner starts with.
#pragma once

#include "engine/core/World.h"
#include "engine/fx/ParticleCollision.h"

namespace engine {

/// A ray caster over the world's physics, or an empty one when the physics package is not built in.
ParticleRayCaster MakePhysicsRayCaster(World& world);

}  // namespace engine
