// Contacts between two convex shapes, with the axis that last kept them apart remembered from one
// step to the next.
//
// In a crowded heap most pairs the broadphase hands on are not touching: their boxes overlap,
// their shapes do not (four of five in a pile of 300 hulls). Bullet runs a full distance test
// (GJK) on every such pair every step, starting from scratch. Here each pair keeps the direction
// that last separated it; while the two shapes' extreme points along it (two support queries) are
// farther apart than the contact distance, they cannot touch and the step ends there. When that
// axis stops separating them, a distance test started from it either finds a new one or finds the
// shapes close, and then Bullet's own algorithm for the pair makes the contacts as before. Pairs
// in contact go straight to Bullet's algorithm, so touching bodies behave exactly as they did.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

/// The create functions for convex pairs that Bullet would test with its general convex
/// algorithm; registered with a dispatcher, they must outlive it.
class ConvexPairContacts {
 public:
  /// Makes the dispatcher keep separating axes for every pair of convex primitives and hulls
  /// except the pairs Bullet has cheaper exact tests for (sphere-sphere, sphere-box, box-box).
  void Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

 private:
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* bullets = nullptr;  // the pair's algorithm the wrapper runs on contact
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };
  std::vector<CreateFunc> funcs_;  // one per registered ordered pair of shape types
};

}  // namespace engine::detail
