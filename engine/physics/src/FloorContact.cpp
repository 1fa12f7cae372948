#include "engine/physics/src/FloorContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexPlaneCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine::detail {

namespace {

class FloorContactAlgorithm final : public btCollisionAlgorithm {
 public:
  FloorContactAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        bool floorFirst)
      : btCollisionAlgorithm(info), floorFirst_(floorFirst) {
    const btCollisionObject* convex = (floorFirst ? body1 : body0)->getCollisionObject();
    const btCollisionObject* floor = (floorFirst ? body0 : body1)->getCollisionObject();
    // The manifold's first body is always the convex one, whichever order the pair came in.
    if (m_dispatcher->needsCollision(convex, floor)) manifold_ = m_dispatcher->getNewManifold(convex, floor);
  }

  ~FloorContactAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper* convexWrap = floorFirst_ ? body1 : body0;
    const btCollisionObjectWrapper* floorWrap = floorFirst_ ? body0 : body1;
    const auto* convex = static_cast<const btConvexShape*>(convexWrap->getCollisionShape());
    const auto* plane = static_cast<const btStaticPlaneShape*>(floorWrap->getCollisionShape());
    const btTransform& floorPose = floorWrap->getWorldTransform();
    const btTransform convexInFloor = floorPose.inverseTimes(convexWrap->getWorldTransform());
    const btVector3& normal = plane->getPlaneNormal();
    const btScalar constant = plane->getPlaneConstant();
    // Height above the plane of a point in the convex shape's space: one dot product per corner.
    const btVector3 up = convexInFloor.getBasis().transpose() * normal;
    const btScalar base = normal.dot(convexInFloor.getOrigin()) - constant;
    const btVector3 worldNormal = floorPose.getBasis() * normal;
    const btScalar reach = manifold_->getContactBreakingThreshold();
    result->setPersistentManifold(manifold_);
    // `inset` is how far the surface lies beyond the point towards the floor (the shape's margin
    // where Bullet keeps it outside the points).
    auto touch = [&](const btVector3& point, btScalar inset) {
      const btScalar height = up.dot(point) + base;
      if (height - inset >= reach) return;
      const btVector3 inFloor = convexInFloor(point);
      result->addContactPoint(worldNormal, floorPose(inFloor - normal * (normal.dot(inFloor) - constant)),
                              height - inset);
    };
    switch (convex->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        // Bullet's box is sharp-cornered at its full measures, margin included.
        const btVector3 half = static_cast<const btBoxShape*>(convex)->getHalfExtentsWithMargin();
        for (int i = 0; i < 8; ++i) {
          touch(btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                          i & 4 ? half.z() : -half.z()),
                0.0f);
        }
        break;
      }
      case CONVEX_HULL_SHAPE_PROXYTYPE: {
        const auto* hull = static_cast<const btConvexHullShape*>(convex);
        const btVector3* points = hull->getUnscaledPoints();
        const btVector3& scale = hull->getLocalScalingNV();
        const btScalar margin = hull->getMarginNV();
        for (int i = 0; i < hull->getNumPoints(); ++i) touch(points[i] * scale, margin);
        break;
      }
      default:
        touch(convex->localGetSupportingVertex(-up), 0.0f);
        break;
    }
    if (manifold_->getNumContacts()) result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;  // a floor does not move, and fast bodies are Bullet's continuous test's business
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool floorFirst_;
};

// The dispatcher's pool holds algorithms up to the size of the largest of Bullet's own.
static_assert(sizeof(FloorContactAlgorithm) <= sizeof(btConvexPlaneCollisionAlgorithm));

}  // namespace

FloorContacts::FloorContacts() { floorFirst_.m_swapped = true; }

btCollisionAlgorithm* FloorContacts::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(FloorContactAlgorithm));
  return new (memory) FloorContactAlgorithm(info, body0, body1, m_swapped);
}

void FloorContacts::Register(btCollisionDispatcher& dispatcher) {
  for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type) {
    if (!btBroadphaseProxy::isConvex(type)) continue;
    dispatcher.registerCollisionCreateFunc(type, STATIC_PLANE_PROXYTYPE, &convexFirst_);
    dispatcher.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, type, &floorFirst_);
  }
}

}  // namespace engine::detail
