/*
 * Collects pairs of collider and body once, then switches or pushes the bodies by walking that
 * list. OnCreate sets no body flags, so until the first SetAsAnimated or SetAsRagdoll the bodies
 * keep the state they came with, while IsRagdoll reports false.
 */
#include "base/ragdoll/RagdollController.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"

void RagdollController::Describe(engine::TypeBuilder<RagdollController>& type) {
  type.Requires<engine::Animator>();
  type.Method("SetAsAnimated", &RagdollController::SetAsAnimated);
  type.Method("SetAsRagdoll", &RagdollController::SetAsRagdoll);
}

void RagdollController::OnCreate() {
  parts.clear();
  for (engine::Collider* collider : Owner().GetComponentsInChildren<engine::Collider>(/*includeInactive=*/false)) {
    // The body is looked up on the collider's own object, not its parents; two colliders there
    // give two entries with the same body.
    if (auto* body = collider->Owner().GetComponent<engine::RigidBody>()) parts.emplace_back(body, collider);
  }
}

void RagdollController::SetAsAnimated() {
  for (const RagdollPart& part : parts) {
    // A null reference is passed over, so the remaining bodies are still switched.
    if (engine::RigidBody* body = part.body.Get()) {
      body->SetKinematic(true);
      body->SetDetectCollisions(false);
    }
  }
  isRagdoll = false;
}

void RagdollController::SetAsRagdoll() {
  for (const RagdollPart& part : parts) {
    if (engine::RigidBody* body = part.body.Get()) {
      body->SetKinematic(false);
      body->SetDetectCollisions(true);
    }
  }
  isRagdoll = true;
}

void RagdollController::AddForce(glm::vec3 force, engine::ForceMode forceMode) {
  for (const RagdollPart& part : parts) {
    if (engine::RigidBody* body = part.body.Get()) body->AddForce(force, forceMode);
  }
}

void RegisterRagdollTypes() { engine::TypeRegistry::Register<RagdollController>(); }
