// Ray casts, box casts and box overlaps. Each query gathers its hits through a Bullet callback that
// filters by the hit collider (layer, trigger flag) rather than by Bullet's collision groups, which
// describe what collides, not what queries see.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/src/PhysicsBackend.h"

namespace engine {

using detail::PhysicsBody;

namespace {

// Bullet needs finite sweeps; nothing in a game scene lies farther than this.
constexpr float kMaxQueryDistance = 100000.0f;

float Reach(float maxDistance) {
  if (!(maxDistance >= 0.0f)) return 0.0f;
  return std::min(maxDistance, kMaxQueryDistance);
}

bool Queryable(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const PhysicsBody* body = detail::BodyOf(object);
  return body && body->queryable;
}

void AddNearest(std::vector<RayHit>& hits, const RayHit& hit) {
  // One hit per collider: a ray may cross a shape twice (in and out) or meet a compound's parts.
  for (RayHit& h : hits) {
    if (h.collider == hit.collider) {
      if (hit.distance < h.distance) h = hit;
      return;
    }
  }
  hits.push_back(hit);
}

// Keeps a hit of a query: the nearest only (lowering the fraction Bullet still reports beyond), or
// one per collider. Returns the fraction to hand back to Bullet.
btScalar Keep(std::vector<RayHit>& hits, const RayHit& hit, bool nearestOnly, btScalar fraction,
              btScalar& closestFraction) {
  if (nearestOnly) {
    closestFraction = fraction;
    hits.clear();
    hits.push_back(hit);
    return fraction;
  }
  AddNearest(hits, hit);
  return closestFraction;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  const PhysicsWorld::Impl& impl;
  LayerMask mask;
  TriggerQuery triggers;
  bool nearestOnly;
  btVector3 from, to;
  float length;
  std::vector<RayHit>& hits;

  RayCollector(const PhysicsWorld::Impl& i, LayerMask m, TriggerQuery t, bool nearest, btVector3 f,
               btVector3 e, float len, std::vector<RayHit>& out)
      : impl(i), mask(m), triggers(t), nearestOnly(nearest), from(f), to(e), length(len), hits(out) {
    // The default ray test against convex shapes is off by up to a centimetre; this one is exact.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsWorld::Impl::ColliderOf(result.m_collisionObject, part);
    if (!impl.Accepts(collider, mask, triggers)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    if (normal.length2() > 0.0f) normal.normalize();
    RayHit hit;
    hit.collider = collider;
    hit.body = collider->AttachedBody();
    hit.point = ToGlm(from.lerp(to, result.m_hitFraction));
    hit.normal = ToGlm(normal);
    hit.distance = result.m_hitFraction * length;
    m_collisionObject = result.m_collisionObject;
    return Keep(hits, hit, nearestOnly, result.m_hitFraction, m_closestHitFraction);
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  const PhysicsWorld::Impl& impl;
  LayerMask mask;
  TriggerQuery triggers;
  bool nearestOnly;
  float length;
  std::vector<RayHit>& hits;

  SweepCollector(const PhysicsWorld::Impl& i, LayerMask m, TriggerQuery t, bool nearest, float len,
                 std::vector<RayHit>& out)
      : impl(i), mask(m), triggers(t), nearestOnly(nearest), length(len), hits(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = PhysicsWorld::Impl::ColliderOf(result.m_hitCollisionObject, part);
    if (!impl.Accepts(collider, mask, triggers)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    if (normal.length2() > 0.0f) normal.normalize();
    RayHit hit;
    hit.collider = collider;
    hit.body = collider->AttachedBody();
    hit.point = ToGlm(result.m_hitPointLocal);  // Bullet gives the sweep's hit point in world space
    hit.normal = ToGlm(normal);
    hit.distance = result.m_hitFraction * length;
    return Keep(hits, hit, nearestOnly, result.m_hitFraction, m_closestHitFraction);
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld::Impl& impl;
  const btCollisionObject* probe;
  LayerMask mask;
  TriggerQuery triggers;
  std::vector<Collider*>* all;  // every collider, or
  bool found = false;           // only whether there is one

  OverlapCollector(const PhysicsWorld::Impl& i, const btCollisionObject* p, LayerMask m, TriggerQuery t,
                   std::vector<Collider*>* out)
      : impl(i), probe(p), mask(m), triggers(t), all(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !(found && !all) && Queryable(proxy);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // Contact points within Bullet's margin are reported too; only touching or deeper counts.
    if (point.getDistance() > 0.0f) return 0;
    const bool otherIsB = a->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = otherIsB ? b : a;
    // A compound's child comes with its child index.
    Collider* collider =
        PhysicsWorld::Impl::ColliderOf(other->getCollisionObject(), otherIsB ? indexB : indexA);
    if (!impl.Accepts(collider, mask, triggers)) return 0;
    found = true;
    if (all && std::find(all->begin(), all->end(), collider) == all->end()) all->push_back(collider);
    return 0;
  }
};

// Passes an object's ray test on to the query's callback, with the hit's fraction of the part of
// the ray tested turned back into a fraction of the whole ray.
struct PartOfRay : btCollisionWorld::RayResultCallback {
  btCollisionWorld::RayResultCallback& whole;
  btScalar start;  // fraction of the whole ray where the tested part begins

  PartOfRay(btCollisionWorld::RayResultCallback& w, btScalar s) : whole(w), start(s) {
    m_flags = w.m_flags;
    m_closestHitFraction = ToPart(w.m_closestHitFraction);
  }
  btScalar ToPart(btScalar fraction) const { return (fraction - start) / (1.0f - start); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    result.m_hitFraction = start + result.m_hitFraction * (1.0f - start);
    m_collisionObject = result.m_collisionObject;
    m_closestHitFraction = ToPart(whole.addSingleResult(result, normalInWorldSpace));
    return m_closestHitFraction;
  }
};

// Bullet's exact ray test against a convex shape walks in from the ray's start, and pays for
// every metre of the way: a ray from the camera cost six times the default test per shape. Each
// object here is tested from where the ray enters its bounds, and not at all when that lies
// beyond the nearest hit so far.
struct BoundedRayTest : btBroadphaseRayCallback {
  btVector3 from, to;
  btCollisionWorld::RayResultCallback& result;

  BoundedRayTest(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
      : from(f), to(t), result(r) {
    btVector3 direction = to - from;
    direction.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0.0f) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    // Where the ray enters the object's bounds, as a fraction of the ray (0 when it starts inside).
    btVector3 low, high;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
    const btVector3 delta = to - from;
    btScalar enter = 0.0f;
    for (int i = 0; i < 3; ++i) {
      if (delta[i] == 0.0f) continue;
      const btScalar a = (low[i] - from[i]) / delta[i], b = (high[i] - from[i]) / delta[i];
      enter = std::max(enter, std::min(a, b));
    }
    // Step back a little, so the test starts outside the shape's surface.
    const btScalar start = std::max(0.0f, enter - 0.01f / delta.length());
    if (start >= result.m_closestHitFraction) return true;
    PartOfRay part(result, start);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from.lerp(to, start)),
                                    btTransform(btQuaternion::getIdentity(), to), object,
                                    object->getCollisionShape(), object->getWorldTransform(), part);
    return true;
  }
};

void RayTest(PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
  BoundedRayTest test(from, to, result);
  impl.dynamics.getBroadphase()->rayTest(from, to, test);
}

bool RayFromTo(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& length) {
  const float directionLength = glm::length(ray.direction);
  length = Reach(maxDistance);
  if (!(directionLength > 0.0f) || length <= 0.0f) return false;
  from = ToBt(ray.origin);
  to = ToBt(ray.origin + ray.direction / directionLength * length);
  return true;
}

void SortByDistance(std::vector<RayHit>& hits) {
  std::sort(hits.begin(), hits.end(),
            [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

int CopyInto(const std::vector<RayHit>& hits, std::span<RayHit> results) {
  const std::size_t count = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), count, results.begin());
  return static_cast<int>(count);
}

}  // namespace

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int part) {
  // Shapes are shared between colliders, so the body's own list says which collider a part is.
  const PhysicsBody* body = detail::BodyOf(object);
  if (!body || body->parts.empty()) return nullptr;
  if (!object->getCollisionShape()->isCompound()) return body->parts.front();
  if (part < 0 || part >= static_cast<int>(body->parts.size())) return nullptr;
  return body->parts[static_cast<std::size_t>(part)];
}

bool PhysicsWorld::Impl::Accepts(const Collider* collider, LayerMask mask, TriggerQuery triggers) const {
  if (!collider || !mask.Contains(collider->Owner().Layer())) return false;
  if (!collider->IsTrigger()) return true;
  if (triggers == TriggerQuery::UseGlobal) return owner.queriesHitTriggers_;
  return triggers == TriggerQuery::Collide;
}

// Ray casts.

bool PhysicsWorld::RayCast(const Ray& ray, RayHit& out, float maxDistance, LayerMask mask,
                           TriggerQuery triggers) {
  btVector3 from, to;
  float length;
  if (!RayFromTo(ray, maxDistance, from, to, length)) return false;
  impl_->SyncFromTransforms();
  std::vector<RayHit>& hits = impl_->scratchHits;
  hits.clear();
  RayCollector collector(*impl_, mask, triggers, true, from, to, length, hits);
  RayTest(*impl_, from, to, collector);
  if (hits.empty()) return false;
  out = hits.front();
  return true;
}

std::vector<RayHit> PhysicsWorld::RayCastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                             TriggerQuery triggers) {
  std::vector<RayHit> hits;
  btVector3 from, to;
  float length;
  if (!RayFromTo(ray, maxDistance, from, to, length)) return hits;
  impl_->SyncFromTransforms();
  RayCollector collector(*impl_, mask, triggers, false, from, to, length, hits);
  RayTest(*impl_, from, to, collector);
  SortByDistance(hits);
  return hits;
}

int PhysicsWorld::RayCastInto(const Ray& ray, std::span<RayHit> results, float maxDistance, LayerMask mask,
                              TriggerQuery triggers) {
  btVector3 from, to;
  float length;
  if (results.empty() || !RayFromTo(ray, maxDistance, from, to, length)) return 0;
  impl_->SyncFromTransforms();
  std::vector<RayHit>& hits = impl_->scratchHits;
  hits.clear();
  RayCollector collector(*impl_, mask, triggers, false, from, to, length, hits);
  RayTest(*impl_, from, to, collector);
  SortByDistance(hits);
  return CopyInto(hits, results);
}

// Box casts.

namespace {

bool Sweep(PhysicsWorld::Impl& impl, glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
           const glm::quat& orientation, float maxDistance, LayerMask mask, TriggerQuery triggers,
           bool nearestOnly, std::vector<RayHit>& hits) {
  const float directionLength = glm::length(direction);
  const float length = Reach(maxDistance);
  if (!(directionLength > 0.0f) || length <= 0.0f) return false;
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(0.0001f))));
  box.setMargin(0.0f);
  const btQuaternion turn = ToBt(glm::normalize(orientation));
  const btTransform from(turn, ToBt(center));
  const btTransform to(turn, ToBt(center + direction / directionLength * length));
  impl.SyncFromTransforms();
  SweepCollector collector(impl, mask, triggers, nearestOnly, length, hits);
  impl.dynamics.convexSweepTest(&box, from, to, collector);
  SortByDistance(hits);
  return !hits.empty();
}

}  // namespace

bool PhysicsWorld::BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction, RayHit& out,
                           glm::quat orientation, float maxDistance, LayerMask mask, TriggerQuery triggers) {
  std::vector<RayHit>& hits = impl_->scratchHits;
  hits.clear();
  if (!Sweep(*impl_, center, halfExtents, direction, orientation, maxDistance, mask, triggers, true, hits)) {
    return false;
  }
  out = hits.front();
  return true;
}

std::vector<RayHit> PhysicsWorld::BoxCastAll(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
                                             glm::quat orientation, float maxDistance, LayerMask mask,
                                             TriggerQuery triggers) {
  std::vector<RayHit> hits;
  Sweep(*impl_, center, halfExtents, direction, orientation, maxDistance, mask, triggers, false, hits);
  return hits;
}

int PhysicsWorld::BoxCastInto(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
                              std::span<RayHit> results, glm::quat orientation, float maxDistance,
                              LayerMask mask, TriggerQuery triggers) {
  if (results.empty()) return 0;
  std::vector<RayHit>& hits = impl_->scratchHits;
  hits.clear();
  Sweep(*impl_, center, halfExtents, direction, orientation, maxDistance, mask, triggers, false, hits);
  return CopyInto(hits, results);
}

// Box overlaps.

namespace {

bool Overlap(PhysicsWorld::Impl& impl, glm::vec3 center, glm::vec3 halfExtents, const glm::quat& orientation,
             LayerMask mask, TriggerQuery triggers, std::vector<Collider*>* all) {
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(0.0001f))));
  box.setMargin(0.0f);
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(btTransform(ToBt(glm::normalize(orientation)), ToBt(center)));
  impl.SyncFromTransforms();
  OverlapCollector collector(impl, &probe, mask, triggers, all);
  impl.dynamics.contactTest(&probe, collector);
  return collector.found;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::BoxOverlap(glm::vec3 center, glm::vec3 halfExtents,
                                                glm::quat orientation, LayerMask mask,
                                                TriggerQuery triggers) {
  std::vector<Collider*> found;
  Overlap(*impl_, center, halfExtents, orientation, mask, triggers, &found);
  return found;
}

int PhysicsWorld::BoxOverlapInto(glm::vec3 center, glm::vec3 halfExtents, std::span<Collider*> results,
                                 glm::quat orientation, LayerMask mask, TriggerQuery triggers) {
  std::vector<Collider*> found;
  Overlap(*impl_, center, halfExtents, orientation, mask, triggers, &found);
  const std::size_t count = std::min(found.size(), results.size());
  std::copy_n(found.begin(), count, results.begin());
  return static_cast<int>(count);
}

bool PhysicsWorld::BoxCheck(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation, LayerMask mask,
                            TriggerQuery triggers) {
  return Overlap(*impl_, center, halfExtents, orientation, mask, triggers, nullptr);
}

}  // namespace engine
