// Contacts between convex shapes and floors (a floor collider's plane), in place of Bullet's own.
//
// Bullet's convex-against-plane test reports one point per step, the shape's deepest. A box or a
// hull lying on the floor then stands on one corner at a time: it tips, turns about that corner
// and comes to rest centimetres deep in the floor (up to 11 cm for boxes dropped at random turns).
// Bullet's remedy, repeating the test with the shape slightly turned, costs a tenth of a crowded
// scene's step. Here a box's eight corners and a hull's points (at most a few dozen) are measured
// against the plane directly: the corners within the contact distance are the contact points (four
// of them spanning the patch where more touch), so a resting body has its whole contact patch from
// the first step, for about the cost of one test.
// Round shapes (spheres, capsules, cylinders, cones) keep Bullet's one deepest point, which is
// exact for a ball and is all a round body should get. Compound shapes reach this per part.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

/// The create functions for convex-against-floor pairs, in both orders; registered with a
/// dispatcher, they must outlive it.
class FloorContacts {
 public:
  FloorContacts();
  /// Makes the dispatcher use these contacts for every convex shape against a plane.
  void Register(btCollisionDispatcher& dispatcher);

 private:
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };
  CreateFunc convexFirst_;
  CreateFunc floorFirst_;
};

}  // namespace engine::detail
