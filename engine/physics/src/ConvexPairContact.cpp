#include "engine/physics/src/ConvexPairContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <array>

namespace engine::detail {

namespace {

// How far apart the two shapes' surfaces lie along `axis` (pointing from the first towards the
// second), margins included: positive means a gap.
btScalar GapAlong(const btVector3& axis, const btConvexShape& a, const btTransform& poseA,
                  const btConvexShape& b, const btTransform& poseB) {
  const btVector3 nearestOfA = poseA(a.localGetSupportingVertex(poseA.getBasis().transpose() * axis));
  const btVector3 nearestOfB = poseB(b.localGetSupportingVertex(poseB.getBasis().transpose() * -axis));
  return axis.dot(nearestOfB) - axis.dot(nearestOfA);
}

class ConvexPairAlgorithm final : public btCollisionAlgorithm {
 public:
  ConvexPairAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& bullets)
      : btCollisionAlgorithm(info) {
    const btCollisionObject* first = body0->getCollisionObject();
    const btCollisionObject* second = body1->getCollisionObject();
    // The pair's manifold is this wrapper's, lent to Bullet's algorithm, so that a gap found here
    // can empty it.
    manifold_ = info.m_manifold;
    if (!manifold_ && m_dispatcher->needsCollision(first, second)) {
      manifold_ = m_dispatcher->getNewManifold(first, second);
      ownManifold_ = true;
    }
    btCollisionAlgorithmConstructionInfo lent = info;
    lent.m_manifold = manifold_;
    inner_ = bullets.CreateCollisionAlgorithm(lent, body0, body1);
  }

  ~ConvexPairAlgorithm() override {
    if (inner_) {
      inner_->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(inner_);
    }
    if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!manifold_) return;
    const auto& a = *static_cast<const btConvexShape*>(body0->getCollisionShape());
    const auto& b = *static_cast<const btConvexShape*>(body1->getCollisionShape());
    const btTransform& poseA = body0->getWorldTransform();
    const btTransform& poseB = body1->getWorldTransform();
    const btScalar reach = manifold_->getContactBreakingThreshold();
    // A pair that touched last step most likely still does: no axis is looked for then.
    if (manifold_->getNumContacts() == 0) {
      if (hasAxis_ && GapAlong(axis_, a, poseA, b, poseB) > reach) return;
      if (FindSeparatingAxis(a, poseA, b, poseB, reach)) return;
    }
    hasAxis_ = false;
    result->setPersistentManifold(manifold_);
    inner_->processCollision(body0, body1, info, result);
    // Bullet's algorithm leaves a manifold it does not own to its caller to refresh.
    if (manifold_->getNumContacts()) {
      result->setPersistentManifold(manifold_);
      result->refreshContactPoints();
    }
  }

  btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                 btManifoldResult* result) override {
    return inner_->calculateTimeOfImpact(body0, body1, info, result);
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

 private:
  // A distance test started from the last axis. It stops as soon as it has proved the shapes
  // farther apart than twice the contact distance, and its direction then is the new axis, kept
  // only if the gap along it is wider than the contact distance (so that it holds for a while).
  bool FindSeparatingAxis(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                          const btTransform& poseB, btScalar reach) {
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(&a, &b, &simplex, nullptr);
    // The detector's direction runs from the second shape towards the first.
    if (hasAxis_) gjk.setCachedSeparatingAxis(-axis_);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    const btScalar farEnough = a.getMargin() + b.getMargin() + 2 * reach;
    input.m_maximumDistanceSquared = farEnough * farEnough;
    btPointCollector ignored;
    gjk.getClosestPoints(input, ignored, nullptr);
    const btVector3 direction = -gjk.getCachedSeparatingAxis();
    const btScalar length = direction.length();
    if (length < SIMD_EPSILON) return false;
    const btVector3 axis = direction / length;
    if (GapAlong(axis, a, poseA, b, poseB) <= reach) return false;
    axis_ = axis;
    hasAxis_ = true;
    return true;
  }

  btCollisionAlgorithm* inner_ = nullptr;
  btPersistentManifold* manifold_ = nullptr;
  btVector3 axis_{0, 1, 0};  // from the first shape towards the second, in world space
  bool hasAxis_ = false;
  bool ownManifold_ = false;
};

// The dispatcher's pool holds algorithms up to the size of the largest of Bullet's own.
static_assert(sizeof(ConvexPairAlgorithm) <= sizeof(btConvexConvexAlgorithm));

// Bullet's exact tests for these pairs cost less than the two support queries of the axis test.
bool HasCheaperTest(int first, int second) {
  auto is = [&](int x, int y) { return (first == x && second == y) || (first == y && second == x); };
  return is(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE) || is(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE) ||
         is(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
}

}  // namespace

btCollisionAlgorithm* ConvexPairContacts::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexPairAlgorithm));
  return new (memory) ConvexPairAlgorithm(info, body0, body1, *bullets);
}

void ConvexPairContacts::Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
  static constexpr std::array kShapes = {SPHERE_SHAPE_PROXYTYPE,   BOX_SHAPE_PROXYTYPE,  CAPSULE_SHAPE_PROXYTYPE,
                                         CYLINDER_SHAPE_PROXYTYPE, CONE_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE};
  funcs_.clear();
  funcs_.reserve(kShapes.size() * kShapes.size());  // the dispatcher keeps pointers into it
  for (int first : kShapes) {
    for (int second : kShapes) {
      if (HasCheaperTest(first, second)) continue;
      CreateFunc& func = funcs_.emplace_back();
      func.bullets = config.getCollisionAlgorithmCreateFunc(first, second);
      dispatcher.registerCollisionCreateFunc(first, second, &func);
    }
  }
}

}  // namespace engine::detail
