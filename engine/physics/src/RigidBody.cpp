/*
 * Keeps a body's settings in fields and passes them on to the Bullet body that exists while the
 * physics world simulates it. A setter stores its value first and then calls Reconfigure, so a
 * value set while there is no body stays in the field. Velocities, forces and torques go straight
 * to the live body and wake it; without a body, or on a kinematic one, they are dropped. Moves are
 * noted on the body as targets, or written to the transform when there is no body.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/src/PhysicsBackend.h"

namespace engine {

void RigidBody::Describe(TypeBuilder<RigidBody>& type) {
  type.Field("mass", &RigidBody::mass_).Range(0.0001f, 1.0e7f);
  type.Field("linearDamping", &RigidBody::linearDamping_).Range(0.0f, 1.0e6f);
  type.Field("angularDamping", &RigidBody::angularDamping_).Range(0.0f, 1.0e6f);
  type.Field("isKinematic", &RigidBody::kinematic_);
  type.Field("useGravity", &RigidBody::useGravity_);
  type.Field("detectCollisions", &RigidBody::detectCollisions_);
  type.Field("freezeRotationX", &RigidBody::freezeX_);
  type.Field("freezeRotationY", &RigidBody::freezeY_);
  type.Field("freezeRotationZ", &RigidBody::freezeZ_);
}

RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
  world_ = &Owner().GetWorld()->Service<PhysicsWorld>();
  world_->impl_->RegisterBody(*this);
}

void RigidBody::OnDisable() {
  if (world_) world_->impl_->UnregisterBody(*this);
}

// Relies on world_ being set whenever body_ is, since it checks only body_.
void RigidBody::Reconfigure() {
  if (body_) world_->impl_->Reconfigure(*body_);
}

void RigidBody::SetMass(float kilograms) {
  // The lower bound matters beyond tidiness: Bullet takes a mass of zero as static, so SetMass(0)
  // gives 0.0001 and the body stays dynamic.
  mass_ = std::clamp(kilograms, 0.0001f, 1.0e7f);
  Reconfigure();
}

void RigidBody::SetLinearDamping(float perSecond) {
  linearDamping_ = std::max(perSecond, 0.0f);
  Reconfigure();
}

void RigidBody::SetAngularDamping(float perSecond) {
  angularDamping_ = std::max(perSecond, 0.0f);
  Reconfigure();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  Reconfigure();
}

void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  Reconfigure();
}

void RigidBody::SetDetectCollisions(bool detect) {
  detectCollisions_ = detect;
  Reconfigure();
}

void RigidBody::SetFreezeRotation(bool x, bool y, bool z) {
  freezeX_ = x;
  freezeY_ = y;
  freezeZ_ = z;
  Reconfigure();
}

glm::vec3 RigidBody::Velocity() const {
  return body_ ? ToGlm(body_->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(glm::vec3 metresPerSecond) {
  if (!body_ || kinematic_) return;
  body_->body->setLinearVelocity(ToBt(metresPerSecond));
  // Waking after the velocity is set loses nothing, because Thaw restores mass and inertia but
  // leaves velocities alone.
  detail::Wake(*body_);
}

glm::vec3 RigidBody::AngularVelocity() const {
  return body_ ? ToGlm(body_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
  if (!body_ || kinematic_) return;
  body_->body->setAngularVelocity(ToBt(radiansPerSecond));
  detail::Wake(*body_);
}

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!body_ || kinematic_) return;
  detail::Wake(*body_);  // first: a frozen body has no mass to take an impulse with
  btRigidBody& body = *body_->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying by it first cancels out: 3 m/s² on a 2
      // kg body becomes 6 N.
      body.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Setting a velocity bypasses the linear factor that Bullet applies to forces and impulses,
      // so it is applied by hand to keep locked axes still.
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (!body_ || kinematic_) return;
  detail::Wake(*body_);  // first: a frozen body has no mass to take an impulse with
  btRigidBody& body = *body_->body;
  const btVector3 t = ToBt(torque);
  const btVector3 factor = body.getAngularFactor();
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      // The torque that gives this angular acceleration is the world inertia tensor times it.
      const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
      // A body that cannot turn about some axis has a singular inverse tensor, which has no
      // inverse; it then gets no torque at all.
      if (inverseInertia.determinant() != 0.0f) body.applyTorque(inverseInertia.inverse() * t);
      break;
    }
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // As with linear velocity, the factor has to be applied here, or a frozen rotation axis
      // would start to spin.
      body.setAngularVelocity(body.getAngularVelocity() + t * factor);
      break;
  }
}

void RigidBody::MovePosition(glm::vec3 position) {
  if (!body_) {
    GetTransform().SetPosition(position);
    return;
  }
  // The body stays where it is for now, so Position() still returns the old place; a second call
  // before the target is used replaces the first.
  body_->movePosition = position;
  body_->hasMovePosition = true;
}

void RigidBody::MoveRotation(glm::quat rotation) {
  if (!body_) {
    GetTransform().SetRotation(rotation);
    return;
  }
  // Normalised because a quaternion of another length would not be a pure rotation.
  body_->moveRotation = glm::normalize(rotation);
  body_->hasMoveRotation = true;
}

glm::vec3 RigidBody::Position() const {
  return body_ ? ToGlm(body_->body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat RigidBody::Rotation() const {
  return body_ ? ToGlm(body_->body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

// Covers bodies put to sleep through Freeze, which forces this same state, as well as those Bullet
// put to sleep itself.
bool RigidBody::IsSleeping() const { return body_ && body_->body->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::Sleep() {
  if (!body_ || kinematic_) return;
  // Freezing also clears both velocities, so a body put to sleep in mid-motion does not carry on
  // when woken.
  detail::Freeze(*body_);
}

void RigidBody::WakeUp() {
  if (body_ && !kinematic_) detail::Wake(*body_);
}

}  // namespace engine
