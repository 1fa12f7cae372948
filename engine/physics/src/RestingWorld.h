// Sleep body by body: a body at rest sleeps once the bodies it touches are at rest, even while other
// parts of its heap still move.
//
// Bullet sleeps whole islands, and an island is every body whose bounds overlap another's: a heap
// of 200 items is one island, and one item still rolling somewhere on it keeps all 200 awake. Here
// a body that has rested for the deactivation time, and whose neighbours (the bodies it has contact
// points with, which Bullet finds a little before they touch) rest as well, is frozen: it sleeps as
// a static body, so it no longer joins islands and the bodies still awake beside it lean on it as
// on the floor. A frozen body thaws, becoming the dynamic body it was, when a moving body (an awake
// dynamic body that has not yet rested for the deactivation time, or a kinematic body) gets a
// contact point with it, before that step's contacts are solved, and when the bodies awake beside
// it press on it with more than a few times its weight (it carries another body sliding into it,
// say). Code waking or moving a body thaws it through Wake. A body that has rested long enough with
// a neighbour still moving stays awake, so the moving body always meets dynamic bodies first.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

struct PhysicsBody;

/// A frozen body becomes a sleeping static body: no mass, no velocity, out of the islands.
void Freeze(PhysicsBody& body);
/// A frozen body becomes dynamic again, ready to sleep with its island unless it moves; its rest
/// clock starts again. Nothing happens to a body that is not frozen.
void Thaw(PhysicsBody& body);
/// Thaws the body and wakes it, as a body that moves (code moved it or pushed it).
void Wake(PhysicsBody& body);
/// True for a body whose motion wakes the frozen bodies it meets.
bool IsMoving(const PhysicsBody& body);

/// Bullet's world, but frozen bodies met by moving ones thaw before the islands are built.
class RestingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void calculateSimulationIslands() override;
};

}  // namespace engine::detail
