#include "engine/physics/src/FloorContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexPlaneCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine::detail {

namespace {

// The corners of a box or a hull in its own space, and how far its surface lies beyond them
// towards the floor (a hull's margin; Bullet's box is sharp-cornered at its full measures).
struct Corners {
  const btVector3* points = nullptr;  // a hull's unscaled points, or null for a box
  btVector3 scale{1, 1, 1};           // a hull's scale, or a box's half extents
  int count = 0;
  btScalar inset = 0;

  static Corners Of(const btBoxShape& box) { return {nullptr, box.getHalfExtentsWithMargin(), 8, 0}; }
  static Corners Of(const btConvexHullShape& hull) {
    return {hull.getUnscaledPoints(), hull.getLocalScalingNV(), hull.getNumPoints(), hull.getMarginNV()};
  }
  btVector3 operator[](int i) const {
    if (points) return points[i] * scale;
    return {i & 1 ? scale.x() : -scale.x(), i & 2 ? scale.y() : -scale.y(), i & 4 ? scale.z() : -scale.z()};
  }
};

// Adds the corners within reach of the plane (height above it: up . corner + base) as contact
// points. Where more than four touch (a hull's flat side), four are chosen that span the patch:
// the deepest, the one farthest from it, and the farthest on either side of the line through
// those two. The same four come back step after step, so the manifold keeps them (with their
// impulses) instead of trading points each step.
template <typename Add>
void AddCorners(const Corners& corners, const btVector3& up, btScalar base, btScalar reach, const Add& add) {
  auto depth = [&](int i) { return up.dot(corners[i]) + base - corners.inset; };
  int deepest = -1, touching = 0;
  for (int i = 0; i < corners.count; ++i) {
    const btScalar d = depth(i);
    if (d >= reach) continue;
    ++touching;
    if (deepest < 0 || d < depth(deepest)) deepest = i;
  }
  if (touching <= 4) {
    for (int i = 0; i < corners.count; ++i) {
      const btScalar d = depth(i);
      if (d < reach) add(corners[i], d);
    }
    return;
  }
  const btVector3 first = corners[deepest];
  int farthest = deepest;
  btScalar farthestDistance = 0;
  for (int i = 0; i < corners.count; ++i) {
    if (depth(i) >= reach) continue;
    const btScalar d = (corners[i] - first).length2();
    if (d > farthestDistance) {
      farthestDistance = d;
      farthest = i;
    }
  }
  const btVector3 line = corners[farthest] - first;
  int left = -1, right = -1;
  btScalar leftArea = 0, rightArea = 0;
  for (int i = 0; i < corners.count; ++i) {
    if (depth(i) >= reach) continue;
    const btScalar area = line.cross(corners[i] - first).dot(up);
    if (area > leftArea) {
      leftArea = area;
      left = i;
    } else if (area < rightArea) {
      rightArea = area;
      right = i;
    }
  }
  add(first, depth(deepest));
  if (farthest != deepest) add(corners[farthest], depth(farthest));
  if (left >= 0) add(corners[left], depth(left));
  if (right >= 0) add(corners[right], depth(right));
}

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
    auto add = [&](const btVector3& point, btScalar depth) {
      const btVector3 inFloor = convexInFloor(point);
      result->addContactPoint(worldNormal, floorPose(inFloor - normal * (normal.dot(inFloor) - constant)),
                              depth);
    };
    const int type = convex->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != CONVEX_HULL_SHAPE_PROXYTYPE) {
      const btVector3 point = convex->localGetSupportingVertex(-up);
      const btScalar height = up.dot(point) + base;
      if (height < reach) add(point, height);
    } else {
      AddCorners(type == BOX_SHAPE_PROXYTYPE ? Corners::Of(*static_cast<const btBoxShape*>(convex))
                                             : Corners::Of(*static_cast<const btConvexHullShape*>(convex)),
                 up, base, reach, add);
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
