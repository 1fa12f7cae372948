// Particle collision: particles meeting colliders of chosen layers bounce or die, and each hit is
// reported to the object that was hit.
//
// While `enabled`, each particle's step is cast as a ray against the colliders in `layers`;
// colliders of other layers are passed through. On a hit the particle is put back at the hit
// point, loses `lifetimeLoss` of its start lifetime (1, or killOnCollision, ends it there) and,
// if it lives on, bounces: the velocity along the surface normal is reversed and scaled by
// `bounce`, then the whole velocity is scaled by 1 - `dampen`.
//
// Hits are collected during the particle step as plain events; after every system of the world
// has stepped, each object that was hit gets OnParticleHit(systemObject) on its active components,
// once per system that hit it in that step. The system then answers how many events it had with
// that object (ParticleSystem::CollisionEventCount), so a receiver counts every hit by asking.
// Events hold until the system's next step.
//
// The ray casts go through a ParticleRayCaster, which the particle runner takes from the physics
// package; tests and tools may set their own.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class SceneObject;

struct ParticleCollision {
  M3D_RECORD(ParticleCollision)
  static void Describe(TypeBuilder<ParticleCollision>& type);

  bool enabled = false;
  LayerMask layers{-1};          // layers whose colliders particles meet
  float bounce = 0.5f;           // share of the speed along the normal kept when bouncing, 0 to 1
  float dampen = 0.0f;           // share of the speed lost at each hit, 0 to 1
  float lifetimeLoss = 0.0f;     // share of the start lifetime lost at each hit, 0 to 1
  bool killOnCollision = false;  // the particle ends at its first hit
};

/// One particle meeting one collider, in world space.
struct ParticleCollisionEvent {
  Ref<SceneObject> other;    // the object of the collider that was hit
  glm::vec3 point{0.0f};     // where the particle met it
  glm::vec3 normal{0.0f};    // the surface normal there, unit length
  glm::vec3 velocity{0.0f};  // the particle's velocity just before the hit (metres per second)
};

/// What a ray cast for particles returns: the nearest hit along the ray.
struct ParticleRayHit {
  SceneObject* object = nullptr;  // valid for the length of the call only
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

/// Casts `ray` (unit direction) up to `maxDistance` metres against colliders of `layers`; true with
/// the nearest hit in `hit` when there is one.
using ParticleRayCaster =
    std::function<bool(const Ray& ray, float maxDistance, LayerMask layers, ParticleRayHit& hit)>;

}  // namespace engine
