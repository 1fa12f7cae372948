#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/src/PhysicsBackend.h"

namespace engine {

using detail::PhysicsBody;

namespace {
// How long a body must stay below its sleep thresholds before it sleeps (Bullet's default is 2 s).
constexpr float kDeactivationSeconds = 0.5f;
// The sleep thresholds (PhysicsMembership) are loose, so that kicks inside a settled pile do not
// keep it awake; on their own they would also let a body sleep while it tips over from an edge
// or slides on slowly. A body that turns or slides this far within one rest window (the
// deactivation time) starts its rest clock again: slower than that, under 10 cm/s or 20 degrees
// a second on average, a body is settling into its place.
constexpr float kRestTurn = 0.17f;      // radians (10 degrees)
constexpr float kRestDistance = 0.05f;  // metres
// Two rotations differ by more than kRestTurn when their quaternions' dot product is below this.
const float kRestTurnCosine = std::cos(kRestTurn * 0.5f);
// A body that has only just started to slide or tip covers little ground in its first window;
// no body sleeps while it moves faster than a window's allowance spread over the window (10 cm/s,
// 20 degrees a second).
constexpr float kRestSpeed = kRestDistance / kDeactivationSeconds;
constexpr float kRestSpin = kRestTurn / kDeactivationSeconds;
// A frozen body thaws when the awake bodies beside it press on it with more than this many times
// its weight over a step: more than the few bodies that may rest on it.
constexpr float kThawWeights = 3.0f;
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
  hookToken_ = world_.AddStageHook(FrameStage::PhysicsStep, [this] { StepOnce(); });
}

PhysicsWorld::~PhysicsWorld() { world_.RemoveStageHook(hookToken_); }

PhysicsWorld* PhysicsWorld::Current() {
  World* world = World::Current();
  return world ? &world->Service<PhysicsWorld>() : nullptr;
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  impl_->dynamics.setGravity(ToBt(gravity));
  // Bullet copies the world's gravity into each body when it is added; bodies already in follow here.
  for (auto& body : impl_->bodies) {
    if (body->IsDynamic() && body->rigidBody->UseGravity()) {
      body->body->setGravity(ToBt(gravity));
      detail::Wake(*body);
    }
  }
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("PhysicsWorld::SetLayersCollide(): layers must be 0 to 31, got " + std::to_string(a) +
               " and " + std::to_string(b));
    return;
  }
  auto set = [collide](std::uint32_t& row, int bit) {
    row = collide ? (row | (1u << bit)) : (row & ~(1u << bit));
  };
  set(impl_->collideMask[a], b);
  set(impl_->collideMask[b], a);
  // Existing pairs were admitted under the old matrix: re-file the bodies so the broadphase asks again.
  for (auto& body : impl_->bodies) {
    if (!body->inWorld) continue;
    impl_->RemoveFromWorld(*body);
    impl_->AddToWorld(*body);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->collideMask[a] >> b) & 1u;
}

void PhysicsWorld::StepOnce() {
  if (stepping_) {
    Log::Error("PhysicsWorld::StepOnce(): called from inside a step");
    return;
  }
  stepping_ = true;
  impl_->SyncFromTransforms();
  // Bullet keeps the rest time before sleep in one variable for the process, which other code may
  // change; every world sets the same value before it steps.
  gDeactivationTime = kDeactivationSeconds;
  const float dt = impl_->FixedDelta();
  impl_->dynamics.stepSimulation(dt, 1, dt);
  impl_->TrackRest();
  impl_->FreezeResting();
  impl_->WriteBack();
  stepping_ = false;
}

void PhysicsWorld::SyncTransforms() { impl_->SyncFromTransforms(); }

std::size_t PhysicsWorld::HullsBuilt() const { return impl_->hulls.BuiltCount(); }

// ---------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  floorContacts.Register(dispatcher);
  // Friction along the slip and across it: with Bullet's one direction (along the slip) a body
  // pushed sideways while it rests slides across, and a heap creeps on for ever (half its bodies
  // move 2 cm or more in any 2 s, even 8 s after the drop); with both it creeps a third as much
  // and comes to rest truly, for a few per cent more solver work.
  dynamics.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
  convexPairs.Register(dispatcher, config);
  // Poses are written back from the bodies' own transforms; interpolation is never used.
  dynamics.setSynchronizeAllMotionStates(false);
  std::fill(std::begin(collideMask), std::end(collideMask), 0xffffffffu);
}

PhysicsWorld::Impl::~Impl() {
  // Objects die before services, so this is only reached with bodies left when a component
  // outlived its world; clear their links so that they do not reach into freed memory.
  for (auto& body : bodies) {
    RemoveFromWorld(*body, false);
    if (body->rigidBody) body->rigidBody->body_ = nullptr;
    for (Collider* c : body->solids) c->body_ = nullptr;
    if (body->own) body->own->body_ = nullptr;
  }
}

float PhysicsWorld::Impl::FixedDelta() const {
  return static_cast<float>(owner.world_.GetClock().FixedDeltaTime());
}

void PhysicsWorld::Impl::SyncFromTransforms() {
  for (auto& owned : bodies) {
    PhysicsBody& b = *owned;
    if (b.object->Layer() != b.layer && b.inWorld) {
      RemoveFromWorld(b);
      AddToWorld(b);
    }
    if (b.hasMovePosition || b.hasMoveRotation) {
      Transform& t = b.object->GetTransform();
      if (b.hasMovePosition && b.hasMoveRotation) {
        t.SetPositionAndRotation(b.movePosition, b.moveRotation);
      } else if (b.hasMovePosition) {
        t.SetPosition(b.movePosition);
      } else {
        t.SetRotation(b.moveRotation);
      }
      b.hasMovePosition = b.hasMoveRotation = false;
    }
    SetPoseFromTransform(b, true);
    b.wasActive = b.body->isActive();
  }
}

void PhysicsWorld::Impl::SetPoseFromTransform(PhysicsBody& b, bool sweep) {
  const Transform& t = b.object->GetTransform();
  const glm::vec3 position = t.Position();
  const glm::quat rotation = t.Rotation();
  if (position == b.lastPosition && rotation == b.lastRotation) return;
  b.lastPosition = position;
  b.lastRotation = rotation;
  const btTransform pose(ToBt(rotation), ToBt(position));
  btRigidBody& body = *b.body;
  body.setWorldTransform(pose);
  if (b.IsKinematic() && sweep) {
    // Bullet derives the kinematic body's velocity from the last pose to this one, which is what
    // lets it push what it sweeps into.
    return;
  }
  body.setInterpolationWorldTransform(pose);
  if (b.IsDynamic()) {
    detail::Wake(b);
  } else if (b.inWorld) {
    dynamics.updateSingleAabb(&body);
  }
}

void PhysicsWorld::Impl::TrackRest() {
  for (auto& owned : bodies) {
    PhysicsBody& b = *owned;
    if (!b.IsDynamic() || !b.body->isActive()) continue;
    btRigidBody& body = *b.body;
    const btTransform& pose = body.getWorldTransform();
    // Bullet restarts the clock itself whenever a body is faster than the thresholds.
    const float rested = body.getDeactivationTime();
    if (rested == 0.0f) {
      b.restPose = pose;
      b.restSince = 0.0f;
    } else if ((pose.getOrigin() - b.restPose.getOrigin()).length2() > kRestDistance * kRestDistance ||
               std::abs(pose.getRotation().dot(b.restPose.getRotation())) < kRestTurnCosine) {
      b.restPose = pose;
      b.restSince = 0.0f;
      body.setDeactivationTime(0.0f);
      // A body Bullet already counts as ready to sleep would otherwise stay so.
      body.setActivationState(ACTIVE_TAG);
    } else {
      if (rested - b.restSince >= kDeactivationSeconds) {
        b.restPose = pose;
        b.restSince = rested;
      }
      // Awake for the next step's islands, with the clock kept: a passing kick delays sleep by a
      // step, a body gathering speed never sleeps.
      if (body.getActivationState() == WANTS_DEACTIVATION &&
          (body.getLinearVelocity().length2() > kRestSpeed * kRestSpeed ||
           body.getAngularVelocity().length2() > kRestSpin * kRestSpin)) {
        body.setActivationState(ACTIVE_TAG);
      }
    }
  }
}

void PhysicsWorld::Impl::FreezeResting() {
  // A body has a moving neighbour when it has contact points with a moving body; a frozen one that
  // awake bodies press on hard thaws.
  const float weightStep = dynamics.getGravity().length() * FixedDelta() * kThawWeights;
  for (auto& owned : bodies) {
    owned->movingNeighbour = false;
    owned->pressed = 0.0f;
  }
  detail::ForEachContact(dispatcher, [](PhysicsBody& a, PhysicsBody& b, const btPersistentManifold& manifold) {
    if (detail::IsMoving(a)) b.movingNeighbour = true;
    if (detail::IsMoving(b)) a.movingNeighbour = true;
    if (a.frozen != b.frozen && (a.frozen ? b : a).body->isActive()) {
      float impulse = 0.0f;
      for (int p = 0; p < manifold.getNumContacts(); ++p) impulse += manifold.getContactPoint(p).getAppliedImpulse();
      (a.frozen ? a : b).pressed += impulse;
    }
  });
  for (auto& owned : bodies) {
    PhysicsBody& b = *owned;
    if (!b.IsDynamic()) continue;
    if (b.frozen) {
      if (b.pressed > weightStep * b.rigidBody->Mass()) detail::Thaw(b);
    } else if (b.body->getActivationState() == WANTS_DEACTIVATION &&
               b.body->getDeactivationTime() >= kDeactivationSeconds && !b.movingNeighbour) {
      detail::Freeze(b);
    }
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& owned : bodies) {
    PhysicsBody& b = *owned;
    if (!b.IsDynamic() || !(b.wasActive || b.body->isActive())) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.object->GetTransform();
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    // Keep what the transform reports, so that only a change made by code reads as a teleport.
    b.lastPosition = t.Position();
    b.lastRotation = t.Rotation();
  }
  // Triggers of moving bodies follow their objects, which have just moved.
  for (auto& owned : bodies) {
    if (owned->FollowsBody()) SetPoseFromTransform(*owned, false);
  }
}

}  // namespace engine
