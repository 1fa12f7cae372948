// How rigid bodies and colliders join and leave the physics world, and how a body's colliders
// are put together into its one Bullet object.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/src/PhysicsBackend.h"

namespace engine {

using detail::PhysicsBody;

namespace {

// Bullet scales velocity by (1 - d)^dt each step; this d gives 1 / (1 + dt * damping) per step.
float BulletDamping(float perSecond, float dt) {
  if (perSecond <= 0.0f || dt <= 0.0f) return 0.0f;
  return 1.0f - std::pow(1.0f + dt * perSecond, -1.0f / dt);
}

void EraseValue(std::vector<Collider*>& list, Collider* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

RigidBody* PhysicsWorld::Impl::FindBodyFor(const Collider& collider, const RigidBody* skip) {
  for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      auto* rb = dynamic_cast<RigidBody*>(component.get());
      if (rb && rb != skip && rb->body_) return rb;
    }
  }
  return nullptr;
}

namespace {
constexpr float kFriction = 0.6f;
// Round shapes would roll on for ever on Bullet's defaults; rolling and spinning friction (the
// lever arm of the resistance, in metres) lets balls, capsules, cylinders, cones and rings come to
// rest. Other shapes stop by themselves, and the extra contact rows would only slow the solver down.
constexpr float kRollingFriction = 0.05f;
// A body falls asleep once it has moved slower than these for the world's deactivation time.
// Above Bullet's defaults (0.8 m/s, 1 rad/s) so that the small kicks inside a settled pile do not
// keep the whole pile awake.
constexpr float kLinearSleep = 1.0f;
constexpr float kAngularSleep = 1.5f;

bool IsRound(const btCollisionShape& shape, const Collider& collider) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
    case CYLINDER_SHAPE_PROXYTYPE:
    case CONE_SHAPE_PROXYTYPE:
      return true;
    default:
      break;
  }
  // The hull of a torus (a ring on its rim runs on like a wheel), or of a round shape that its
  // scale made a hull, rolls as the primitives do.
  const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider);
  const std::shared_ptr<Mesh> mesh = meshCollider ? meshCollider->EffectiveMesh() : nullptr;
  if (!mesh || !mesh->HasShapeGeometry()) return false;
  switch (mesh->shape) {
    case MeshShape::Torus:
    case MeshShape::Sphere:
    case MeshShape::Capsule:
    case MeshShape::Cylinder:
    case MeshShape::Cone:
      return true;
    default:
      return false;
  }
}
}  // namespace

PhysicsBody& PhysicsWorld::Impl::CreateBody(SceneObject& object, RigidBody* rigidBody, Collider* own) {
  auto made = std::make_unique<PhysicsBody>();
  PhysicsBody& b = *made;
  b.rigidBody = rigidBody;
  b.own = own;
  b.object = &object;
  b.index = bodies.size();
  b.placeholder = std::make_unique<btSphereShape>(0.05f);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.placeholder.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setFriction(kFriction);
  b.body->setSleepingThresholds(kLinearSleep, kAngularSleep);
  const Transform& t = object.GetTransform();
  b.lastPosition = t.Position();
  b.lastRotation = t.Rotation();
  const btTransform pose(ToBt(b.lastRotation), ToBt(b.lastPosition));
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  bodies.push_back(std::move(made));
  return b;
}

void PhysicsWorld::Impl::DestroyBody(PhysicsBody& b) {
  RemoveFromWorld(b);
  const std::size_t index = b.index;
  if (index + 1 != bodies.size()) {
    std::swap(bodies[index], bodies.back());
    bodies[index]->index = index;
  }
  bodies.pop_back();
}

void PhysicsWorld::Impl::AddToWorld(PhysicsBody& b) {
  b.layer = b.object->Layer();
  const bool solid = b.body->getCollisionShape() != b.placeholder.get();
  const bool collides =
      solid && !(b.rigidBody && !b.rigidBody->DetectCollisions()) && !(b.own && b.own->IsTrigger());
  b.queryable = solid && !(b.rigidBody && !b.rigidBody->DetectCollisions());
  // Group and mask both zero keep a body out of every pair, so it moves but touches nothing.
  const int group = collides ? static_cast<int>(1u << b.layer) : 0;
  const int mask = collides ? static_cast<int>(collideMask[b.layer]) : 0;
  dynamics.addRigidBody(b.body.get(), group, mask);
  b.inWorld = true;
}

void PhysicsWorld::Impl::WakeTouching(const PhysicsBody& b) {
  detail::ForEachContact(dispatcher, [&b](PhysicsBody& first, PhysicsBody& second, const btPersistentManifold&) {
    PhysicsBody* other = &first == &b ? &second : &second == &b ? &first : nullptr;
    if (other && other->IsDynamic()) detail::Wake(*other);
  });
}

void PhysicsWorld::Impl::RemoveFromWorld(PhysicsBody& b, bool wakeTouching) {
  if (!b.inWorld) return;
  // Whatever rests on or leans against the body loses it, and would hang where it was if it slept.
  if (wakeTouching) WakeTouching(b);
  // Bullet files a body as static or dynamic when it is added; a frozen one goes back dynamic.
  detail::Thaw(b);
  dynamics.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::Rebuild(PhysicsBody& b) {
  RemoveFromWorld(b);
  std::vector<Collider*>& parts = b.parts;
  parts.clear();
  if (b.rigidBody) {
    for (Collider* c : b.solids) {
      if (c->shape_) parts.push_back(c);
    }
  } else if (b.own && b.own->shape_) {
    parts.push_back(b.own);
  }
  b.compound.reset();
  btCollisionShape* shape = b.placeholder.get();
  if (parts.size() == 1 && &parts[0]->Owner() == b.object &&
      (parts[0]->Center() == glm::vec3(0.0f) || parts[0]->ShapeHoldsCenter())) {
    // One centred part needs no compound around it, which keeps the common case as fast as Bullet's own.
    shape = parts[0]->shape_.get();
  } else if (!parts.empty()) {
    b.compound = std::make_unique<btCompoundShape>(parts.size() > 8);
    const Transform& bodyTransform = b.object->GetTransform();
    const glm::vec3 bodyPosition = bodyTransform.Position();
    const glm::quat toBody = glm::inverse(bodyTransform.Rotation());
    for (Collider* c : parts) {
      const Transform& t = c->Owner().GetTransform();
      const glm::vec3 world = glm::vec3(t.LocalToWorld() * glm::vec4(c->Center(), 1.0f));
      const btTransform local(ToBt(glm::normalize(toBody * t.Rotation())),
                              ToBt(toBody * (world - bodyPosition)));
      b.compound->addChildShape(local, c->shape_.get());
    }
    shape = b.compound.get();
  }
  b.body->setCollisionShape(shape);
  bool round = false;
  for (const Collider* c : parts) round = round || IsRound(*c->shape_, *c);
  b.body->setRollingFriction(round ? kRollingFriction : 0.0f);
  b.body->setSpinningFriction(round ? kRollingFriction : 0.0f);
  ApplySettings(b);
  AddToWorld(b);
}

void PhysicsWorld::Impl::ApplySettings(PhysicsBody& b) {
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                btCollisionObject::CF_STATIC_OBJECT);
  RigidBody* rb = b.rigidBody;
  if (!rb) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.own && b.own->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.setActivationState(ISLAND_SLEEPING);
    return;
  }
  if (rb->IsKinematic()) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(rb->Mass(), inertia);
    body.setCollisionFlags(flags);
    body.setMassProps(rb->Mass(), inertia);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    if (body.getActivationState() != ISLAND_SLEEPING) body.activate(true);
  }
  body.updateInertiaTensor();
  const float dt = FixedDelta();
  body.setDamping(BulletDamping(rb->LinearDamping(), dt), BulletDamping(rb->AngularDamping(), dt));
  body.setAngularFactor(btVector3(rb->FreezeRotationX() ? 0.0f : 1.0f, rb->FreezeRotationY() ? 0.0f : 1.0f,
                                  rb->FreezeRotationZ() ? 0.0f : 1.0f));
  if (rb->UseGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(dynamics.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::Reconfigure(PhysicsBody& b) {
  RemoveFromWorld(b);
  ApplySettings(b);
  AddToWorld(b);
}

void PhysicsWorld::Impl::Place(Collider& c, RigidBody* rb, bool rebuild) {
  c.attached_ = rb;
  if (rb && !c.IsTrigger() && c.JoinsBodyShape()) {
    PhysicsBody& b = *rb->body_;
    c.body_ = &b;
    b.solids.push_back(&c);
    if (rebuild) Rebuild(b);
    return;
  }
  // Static colliders, triggers and floors are Bullet objects of their own, following their own object.
  PhysicsBody& own = CreateBody(c.Owner(), nullptr, &c);
  c.body_ = &own;
  if (rb) rb->body_->followers.push_back(&c);
  Rebuild(own);
}

void PhysicsWorld::Impl::RegisterCollider(Collider& c) {
  if (c.body_) return;
  c.shape_ = c.BuildShape(c.Owner().GetTransform().LossyScale());
  Place(c, FindBodyFor(c, nullptr), true);
}

void PhysicsWorld::Impl::UnregisterCollider(Collider& c) {
  PhysicsBody* b = c.body_;
  if (!b) return;
  RigidBody* rb = c.attached_;
  c.body_ = nullptr;
  c.attached_ = nullptr;
  if (b->own == &c) {
    if (rb && rb->body_) EraseValue(rb->body_->followers, &c);
    DestroyBody(*b);
  } else {
    EraseValue(b->solids, &c);
    Rebuild(*b);
  }
  c.shape_.reset();
}

void PhysicsWorld::Impl::RefreshCollider(Collider& c) {
  if (!c.body_) return;
  // Taking it out and putting it back handles a change of trigger flag as well as of size.
  UnregisterCollider(c);
  RegisterCollider(c);
}

void PhysicsWorld::Impl::RegisterBody(RigidBody& rb) {
  if (rb.body_) return;
  PhysicsBody& b = CreateBody(rb.Owner(), &rb, nullptr);
  rb.body_ = &b;
  // Colliders enabled before this body (earlier on the object, or while it was off) move over to it.
  std::vector<Collider*> claimed;
  rb.Owner().ForEachInHierarchy([&](SceneObject& o) {
    for (const auto& component : o.Components()) {
      auto* c = dynamic_cast<Collider*>(component.get());
      if (c && c->body_ && c->attached_ != &rb && FindBodyFor(*c, nullptr) == &rb) claimed.push_back(c);
    }
  });
  for (Collider* c : claimed) {
    UnregisterCollider(*c);
    c->shape_ = c->BuildShape(c->Owner().GetTransform().LossyScale());
    Place(*c, &rb, false);
  }
  Rebuild(b);
}

void PhysicsWorld::Impl::UnregisterBody(RigidBody& rb) {
  PhysicsBody* b = rb.body_;
  if (!b) return;
  std::vector<Collider*> orphans = b->solids;
  orphans.insert(orphans.end(), b->followers.begin(), b->followers.end());
  for (Collider* c : orphans) UnregisterCollider(*c);
  DestroyBody(*b);
  rb.body_ = nullptr;
  for (Collider* c : orphans) RegisterCollider(*c);
}

}  // namespace engine
