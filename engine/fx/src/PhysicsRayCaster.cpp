#include "engine/fx/src/PhysicsRayCaster.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ParticleRayCaster MakePhysicsRayCaster(World& world) {
  return [&world](const Ray& ray, float maxDistance, LayerMask layers, ParticleRayHit& hit) {
    // Found, not made: a world without colliders has no physics, and nothing to hit.
    PhysicsWorld* physics = world.FindService<PhysicsWorld>();
    RayHit found;
    if (!physics || !physics->RayCast(ray, found, maxDistance, layers)) return false;
    hit.object = found.collider ? &found.collider->Owner() : nullptr;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.distance = found.distance;
    return true;
  };
}

}  // namespace engine
