// Switches a character between being driven by its animation and falling as a ragdoll of physics
// bodies, and pushes all of its bodies at once.
//
// The parts are found once, when the component is created: every collider on this object and its
// descendants that is on an active object, in hierarchy order, whose own object has a rigid body.
// Parts added later, or on objects inactive at creation, are not switched. Only the bodies'
// kinematic and collision flags change; colliders and the animator are left alone. The operations
// may be bound to bindable events in data ("SetAsAnimated", "SetAsRagdoll"). Main thread only; the
// flags take effect at the next physics step.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

class RagdollController : public engine::Component {
  M3D_TYPE(RagdollController, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<RagdollController>& type);

  /// True after SetAsRagdoll, false at first and after SetAsAnimated.
  bool IsRagdoll() const { return isRagdoll; }
  /// Every part's body kinematic and out of collisions, in list order.
  void SetAsAnimated();
  /// Every part's body moved by physics and colliding again, in list order.
  void SetAsRagdoll();
  /// Adds `force` in `forceMode` to every part's body, in list order (a body with two colliders is
  /// pushed twice).
  void AddForce(glm::vec3 force, engine::ForceMode forceMode);

 protected:
  struct RagdollPart {
    RagdollPart(engine::RigidBody* body, engine::Collider* collider) : body(body), collider(collider) {}
    engine::Ref<engine::RigidBody> body;
    engine::Ref<engine::Collider> collider;
  };

  void OnCreate() override;

  const std::vector<RagdollPart>& Parts() const { return parts; }

 private:
  bool isRagdoll = false;
  std::vector<RagdollPart> parts;
};

/// Makes RagdollController known to data files.
void RegisterRagdollTypes();
