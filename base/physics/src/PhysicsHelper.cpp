/*
 * Runs box sweeps, checks and overlaps against the current physics world. Each query comes as a
 * pair: the collider overload builds a world-space box and passes it to the Box overload, which
 * fetches the world, handles its absence and forwards the box's fields. The world is fetched anew
 * on each call and nothing is kept between calls. Behaviour common to both overloads of a query
 * therefore belongs in the Box one.
 */
#include "base/physics/PhysicsHelper.h"

#include "base/physics/BoxColliderExtensions.h"
#include "engine/physics/PhysicsWorld.h"

namespace Tovik::Base {

namespace BoxColliderExtensions {
// The centre goes through the full transform, while the size is scaled by hand and halved because
// Box stores half extents. A collider of size (2, 2, 2) under a lossy scale of (1, 3, 1) gives
// half extents (1, 3, 1).
std::shared_ptr<Box> GetWorldBox(const engine::BoxCollider& collider) {
  const engine::Transform& transform = collider.GetTransform();
  return std::make_shared<Box>(transform.TransformPoint(collider.Center()),
                               collider.Size() * transform.LossyScale() * 0.5f, transform.Rotation());
}
}  // namespace BoxColliderExtensions

namespace {
// Null when there is no current world, so each caller tests the result before using it.
engine::PhysicsWorld* Physics() { return engine::PhysicsWorld::Current(); }
// Returns a copy, since the shared box is released when this function returns.
Box WorldBox(const engine::BoxCollider& collider) { return *BoxColliderExtensions::GetWorldBox(collider); }
}  // namespace

bool PhysicsHelper::BoxCast(const Box& box, glm::vec3 direction, engine::RayHit& hitInfo, float maxDistance,
                            engine::LayerMask layerMask, engine::TriggerQuery queryTriggerInteraction) {
  engine::PhysicsWorld* physics = Physics();
  // Without a world the && stops before the query, so the result is false and hitInfo keeps what
  // the caller had in it.
  return physics && physics->BoxCast(box.center, box.halfExtents, direction, hitInfo, box.rotation, maxDistance,
                                     layerMask, queryTriggerInteraction);
}

bool PhysicsHelper::BoxCast(const engine::BoxCollider& box, glm::vec3 direction, engine::RayHit& hitInfo,
                            float maxDistance, engine::LayerMask layerMask, engine::TriggerQuery queryTriggerInteraction) {
  // The argument is now a Box, so this picks the overload above rather than calling itself; the
  // temporary lives until the call returns. The other collider overloads work the same way.
  return BoxCast(WorldBox(box), direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

std::vector<engine::RayHit> PhysicsHelper::BoxCastAll(const Box& box, glm::vec3 direction, float maxDistance,
                                                      engine::LayerMask layerMask,
                                                      engine::TriggerQuery queryTriggerInteraction) {
  engine::PhysicsWorld* physics = Physics();
  if (!physics) return {};
  return physics->BoxCastAll(box.center, box.halfExtents, direction, box.rotation, maxDistance, layerMask,
                             queryTriggerInteraction);
}

std::vector<engine::RayHit> PhysicsHelper::BoxCastAll(const engine::BoxCollider& box, glm::vec3 direction,
                                                      float maxDistance, engine::LayerMask layerMask,
                                                      engine::TriggerQuery queryTriggerInteraction) {
  return BoxCastAll(WorldBox(box), direction, maxDistance, layerMask, queryTriggerInteraction);
}

int PhysicsHelper::BoxCastNonAlloc(const Box& box, glm::vec3 direction, std::span<engine::RayHit> results,
                                   float maxDistance, engine::LayerMask layerMask,
                                   engine::TriggerQuery queryTriggerInteraction) {
  engine::PhysicsWorld* physics = Physics();
  if (!physics) return 0;
  // The result span comes before the rotation here, unlike in the Box parameters' own order, and
  // its size goes along with it. With no world the span is left untouched and the count is 0.
  return physics->BoxCastInto(box.center, box.halfExtents, direction, results, box.rotation, maxDistance, layerMask,
                              queryTriggerInteraction);
}

int PhysicsHelper::BoxCastNonAlloc(const engine::BoxCollider& box, glm::vec3 direction,
                                   std::span<engine::RayHit> results, float maxDistance, engine::LayerMask layerMask,
                                   engine::TriggerQuery queryTriggerInteraction) {
  return BoxCastNonAlloc(WorldBox(box), direction, results, maxDistance, layerMask, queryTriggerInteraction);
}

bool PhysicsHelper::CheckBox(const Box& box, engine::LayerMask layermask, engine::TriggerQuery queryTriggerInteraction) {
  engine::PhysicsWorld* physics = Physics();
  // Only the yes or no answer comes back; use OverlapBox when the colliders themselves are needed.
  return physics && physics->BoxCheck(box.center, box.halfExtents, box.rotation, layermask, queryTriggerInteraction);
}

bool PhysicsHelper::CheckBox(const engine::BoxCollider& box, engine::LayerMask layermask,
                             engine::TriggerQuery queryTriggerInteraction) {
  return CheckBox(WorldBox(box), layermask, queryTriggerInteraction);
}

std::vector<engine::Collider*> PhysicsHelper::OverlapBox(const Box& box, engine::LayerMask layerMask,
                                                         engine::TriggerQuery queryTriggerInteraction) {
  engine::PhysicsWorld* physics = Physics();
  if (!physics) return {};
  return physics->BoxOverlap(box.center, box.halfExtents, box.rotation, layerMask, queryTriggerInteraction);
}

std::vector<engine::Collider*> PhysicsHelper::OverlapBox(const engine::BoxCollider& box, engine::LayerMask layerMask,
                                                         engine::TriggerQuery queryTriggerInteraction) {
  // No filter is added for the collider that supplied the box, so a caller that must not see it
  // among the results has to exclude it by mask or afterwards.
  return OverlapBox(WorldBox(box), layerMask, queryTriggerInteraction);
}

int PhysicsHelper::OverlapBoxNonAlloc(const Box& box, std::span<engine::Collider*> results, engine::LayerMask layerMask,
                                      engine::TriggerQuery queryTriggerInteraction) {
  engine::PhysicsWorld* physics = Physics();
  if (!physics) return 0;
  // As with the sweep into a span, the results precede the rotation, whereas BoxOverlap takes the
  // rotation right after the half extents.
  return physics->BoxOverlapInto(box.center, box.halfExtents, results, box.rotation, layerMask,
                                 queryTriggerInteraction);
}

int PhysicsHelper::OverlapBoxNonAlloc(const engine::BoxCollider& box, std::span<engine::Collider*> results,
                                      engine::LayerMask layerMask, engine::TriggerQuery queryTriggerInteraction) {
  return OverlapBoxNonAlloc(WorldBox(box), results, layerMask, queryTriggerInteraction);
}

}  // namespace Tovik::Base
