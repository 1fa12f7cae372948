// The Bullet side of the physics world, shared by the package's sources only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/src/ConvexPairContact.h"
#include "engine/physics/src/FloorContact.h"
#include "engine/physics/src/HullCache.h"
#include "engine/physics/src/RestingWorld.h"

namespace engine {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

namespace detail {

/// One Bullet collision object: a rigid body with its colliders, or a static or trigger collider
/// of its own.
struct PhysicsBody {
  RigidBody* rigidBody = nullptr;    // null: the object of one static or trigger collider
  Collider* own = nullptr;           // that collider, for a body of one collider
  SceneObject* object = nullptr;     // whose transform this follows or drives
  std::vector<Collider*> solids;     // the parts of a rigid body's shape
  std::vector<Collider*> followers;  // colliders of their own (triggers, floors) that follow the rigid body
  std::vector<Collider*> parts;      // the colliders in the shape, in the compound's child order
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;         // for a body with no solid collider
  btTransform restPose = btTransform::getIdentity();  // where the body's rest window began
  float restSince = 0.0f;  // the body's rest time (Bullet's deactivation time) when that window began
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 movePosition{0.0f};
  glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  bool queryable = false;  // queries may hit it
  bool wasActive = false;  // awake before the step, so its pose may have changed in it
  bool inWorld = false;
  bool frozen = false;           // asleep as a static body (RestingWorld)
  bool movingNeighbour = false;  // scratch of FreezeResting: a moving body touches this one
  float pressed = 0.0f;          // scratch of FreezeResting: awake bodies' impulse on a frozen one
  int layer = 0;
  std::size_t index = 0;  // place in Impl::bodies

  bool IsDynamic() const { return rigidBody && !rigidBody->IsKinematic(); }
  bool IsKinematic() const { return rigidBody && rigidBody->IsKinematic(); }
  /// A trigger collider of a rigid body: it follows its object after each step.
  bool FollowsBody() const { return own && own->AttachedBody(); }
};

/// The body a Bullet object belongs to, or null for an object the physics world did not make.
inline PhysicsBody* BodyOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

/// Calls `touching(a, b, manifold)` for every pair of bodies that has contact points now.
template <class Touching>
void ForEachContact(btDispatcher& dispatcher, const Touching& touching) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    PhysicsBody* a = BodyOf(manifold.getBody0());
    PhysicsBody* b = BodyOf(manifold.getBody1());
    if (a && b && manifold.getNumContacts() > 0) touching(*a, *b, manifold);
  }
}

}  // namespace detail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  detail::FloorContacts floorContacts;      // before the dispatcher, which uses them
  detail::ConvexPairContacts convexPairs;  // likewise
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::RestingWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<detail::PhysicsBody>> bodies;
  std::uint32_t collideMask[32];
  std::vector<RayHit> scratchHits;  // reused by the *Into queries
  detail::HullCache hulls;

  float FixedDelta() const;

  // Membership.
  void RegisterBody(RigidBody& rigidBody);
  void UnregisterBody(RigidBody& rigidBody);
  void RegisterCollider(Collider& collider);
  void UnregisterCollider(Collider& collider);
  /// Rebuilds a registered collider's shape and the body it is a part of.
  void RefreshCollider(Collider& collider);
  /// Applies a registered rigid body's settings (mass, kinematic, damping...).
  void Reconfigure(detail::PhysicsBody& body);

  // Bodies.
  detail::PhysicsBody& CreateBody(SceneObject& object, RigidBody* rigidBody, Collider* own);
  void DestroyBody(detail::PhysicsBody& body);
  void Place(Collider& collider, RigidBody* rigidBody, bool rebuild);
  /// Puts the body's colliders together into its shape and applies its settings.
  void Rebuild(detail::PhysicsBody& body);
  void ApplySettings(detail::PhysicsBody& body);
  void AddToWorld(detail::PhysicsBody& body);
  /// Takes the body out of Bullet's world, waking the bodies it touches unless told not to.
  void RemoveFromWorld(detail::PhysicsBody& body, bool wakeTouching = true);
  /// Wakes the dynamic bodies in contact with the body.
  void WakeTouching(const detail::PhysicsBody& body);
  void SetPoseFromTransform(detail::PhysicsBody& body, bool sweep);

  // The step.
  void SyncFromTransforms();
  void WriteBack();
  /// Restarts the rest clock of every awake body that has slid or turned far in its rest window,
  /// and keeps a body that is faster than a resting one awake.
  void TrackRest();
  /// Freezes the bodies that rest among resting neighbours, and thaws the frozen ones pressed hard.
  void FreezeResting();

  /// The nearest registered rigid body on the collider's object or above, but `skip`.
  static RigidBody* FindBodyFor(const Collider& collider, const RigidBody* skip);
  /// The collider a query hit on a Bullet object (child `part` of a compound).
  static Collider* ColliderOf(const btCollisionObject* object, int part);
  bool Accepts(const Collider* collider, LayerMask mask, TriggerQuery triggers) const;
};

}  // namespace engine
