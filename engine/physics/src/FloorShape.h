// The Bullet shape of a floor collider: a plane facing +y at the top of a local box, whose bounds
// are the box's. Bullet collides convex shapes with a plane by their one deepest point (plus a few
// perturbed ones while the contact is new), far cheaper than a convex-against-box test, and a
// resting body gets its whole contact patch at once. The bounds keep the plane out of every pair
// and query beyond the box; queries meet only the part of the top face inside it.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class FloorShape final : public btStaticPlaneShape {
 public:
  /// The box from low to high in the collider's body space; the plane is its top face.
  FloorShape(const btVector3& low, const btVector3& high);

  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;
  const char* getName() const override { return "Floor"; }

 private:
  btVector3 low_;
  btVector3 high_;
};

}  // namespace engine::detail
