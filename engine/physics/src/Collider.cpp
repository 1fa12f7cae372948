/*
 * Keeps a collider in step with its world's physics: enabling finds the physics service and
 * registers there, disabling unregisters. Setters store their value first and then go through
 * FieldsChanged(), which refreshes only while body_ is set; otherwise the value just waits.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/src/PhysicsBackend.h"

namespace engine {

void Collider::Describe(TypeBuilder<Collider>& type) {
  type.Field("isTrigger", &Collider::trigger_);
  type.Field("center", &Collider::center_);
}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
  world_ = &Owner().GetWorld()->Service<PhysicsWorld>();
  world_->impl_->RegisterCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->impl_->UnregisterCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  FieldsChanged();
}

void Collider::SetCenter(glm::vec3 center) {
  center_ = center;
  FieldsChanged();
}

// Null until the first enable sets world_; mesh colliders handle that case.
detail::HullCache* Collider::Hulls() const { return world_ ? &world_->impl_->hulls : nullptr; }

void Collider::RebuildShape() { FieldsChanged(); }

void Collider::FieldsChanged() {
  if (body_) world_->impl_->RefreshCollider(*this);
}

}  // namespace engine
