#include "engine/physics/src/RestingWorld.h"

#include "engine/physics/src/PhysicsBackend.h"

namespace engine::detail {

void Freeze(PhysicsBody& b) {
  btRigidBody& body = *b.body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  // No mass makes Bullet's solver take it as fixed, and marks it static, which keeps it out of
  // the islands; its gravity and inertia come back from the rigid body on thawing.
  body.setMassProps(0.0f, btVector3(0, 0, 0));
  body.forceActivationState(ISLAND_SLEEPING);
  b.frozen = true;
}

void Thaw(PhysicsBody& b) {
  if (!b.frozen) return;
  b.frozen = false;
  btRigidBody& body = *b.body;
  const float mass = b.rigidBody->Mass();
  btVector3 inertia(0, 0, 0);
  body.getCollisionShape()->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  // Bullet keeps gravity as a force, which it could not work out while the body had no mass.
  body.setGravity(body.getGravity());
  body.forceActivationState(WANTS_DEACTIVATION);
  body.setDeactivationTime(0.0f);
  b.restPose = body.getWorldTransform();
  b.restSince = 0.0f;
}

void Wake(PhysicsBody& b) {
  Thaw(b);
  b.body->activate(true);
}

bool IsMoving(const PhysicsBody& b) {
  if (b.IsKinematic()) return true;
  return b.IsDynamic() && !b.frozen && b.body->getActivationState() == ACTIVE_TAG;
}

void RestingWorld::calculateSimulationIslands() {
  // The pairs are this step's, so a body moving into a frozen one meets it dynamic in this very
  // step; its contacts with the frozen bodies around it stay as they were, as Bullet's own waking
  // leaves them.
  ForEachContact(*getDispatcher(), [](PhysicsBody& a, PhysicsBody& b, const btPersistentManifold&) {
    if (a.frozen && IsMoving(b)) Thaw(a);
    if (b.frozen && IsMoving(a)) Thaw(b);
  });
  btDiscreteDynamicsWorld::calculateSimulationIslands();
}

}  // namespace engine::detail
