// A rigid body: makes its object move under gravity, forces and contacts.
//
// The colliders on the body's object and on its descendants (down to the next object with a rigid
// body of its own) form one compound shape; its centre of mass is the object's origin. A body with
// no solid collider still moves but touches nothing. Physics owns the pose of a dynamic body: it
// writes the object's world position and rotation after every step; a pose set by code is taken
// as a teleport before the next step. A kinematic body is moved only by code (MovePosition,
// MoveRotation or its transform), ignores gravity and forces, and pushes dynamic bodies it sweeps
// into. Units: kilograms, metres, seconds; velocity in m/s; angular velocity in RADIANS per
// second, about world axes. Damping is per second: each step scales the velocity by
// 1 / (1 + dt * damping), so 0 keeps it and larger values brake harder. Frozen rotation axes are
// world axes. Setters take effect at once; forces are applied over the next fixed step.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace detail {
struct PhysicsBody;
}

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           // newtons (newton-metres for torque), over the next fixed step, by mass
  Acceleration,    // m/s^2 (rad/s^2), over the next fixed step, whatever the mass
  Impulse,         // newton-seconds, at once, by mass
  VelocityChange,  // m/s (rad/s), at once, whatever the mass
};

class RigidBody final : public Component {
  M3D_TYPE(RigidBody, Component)

 public:
  static void Describe(TypeBuilder<RigidBody>& type);

  RigidBody() = default;
  ~RigidBody() override;

  /// Mass in kilograms (more than 0).
  float Mass() const { return mass_; }
  void SetMass(float kilograms);
  float LinearDamping() const { return linearDamping_; }
  void SetLinearDamping(float perSecond);
  float AngularDamping() const { return angularDamping_; }
  void SetAngularDamping(float perSecond);
  /// A kinematic body moves only when code moves it.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  /// When off, the body passes through everything and queries miss it, but it still moves.
  bool DetectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  /// Stops rotation about each world axis.
  void SetFreezeRotation(bool x, bool y, bool z);
  /// Stops rotation about every axis, or frees them all.
  void SetFreezeRotation(bool all) { SetFreezeRotation(all, all, all); }
  bool FreezeRotationX() const { return freezeX_; }
  bool FreezeRotationY() const { return freezeY_; }
  bool FreezeRotationZ() const { return freezeZ_; }

  /// Linear velocity in m/s (zero while not registered).
  glm::vec3 Velocity() const;
  void SetVelocity(glm::vec3 metresPerSecond);
  /// Angular velocity in rad/s about world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(glm::vec3 radiansPerSecond);

  /// Adds a force through the centre of mass; ignored by kinematic bodies. Wakes the body.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Adds a torque about world axes; ignored by kinematic bodies. Wakes the body.
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  /// Moves the body to a world position at the next step; a kinematic body sweeps there.
  void MovePosition(glm::vec3 position);
  /// Turns the body to a world rotation at the next step; a kinematic body sweeps there.
  void MoveRotation(glm::quat rotation);

  /// The body's world pose as the physics sees it (the transform's when not registered).
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  /// True when the body rests and is left out of the simulation until something wakes it (see
  /// PhysicsWorld for when a body sleeps and wakes). A sleeping body holds up what leans on it as
  /// the floor does.
  bool IsSleeping() const;
  /// Puts the body to sleep at once (its velocity becomes zero).
  void Sleep();
  void WakeUp();

  /// True while the body takes part in its world's physics (enabled and active).
  bool IsRegistered() const { return body_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld::Impl;

  void Reconfigure();

  float mass_ = 1.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool detectCollisions_ = true;
  bool freezeX_ = false;
  bool freezeY_ = false;
  bool freezeZ_ = false;

  PhysicsWorld* world_ = nullptr;
  detail::PhysicsBody* body_ = nullptr;
};

}  // namespace engine
