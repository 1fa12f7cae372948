#include "engine/touch/FingerSelector.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/touch/SelectableByFinger.h"
#include "engine/touch/Touch.h"

namespace engine {
namespace {

SelectableByFinger* EnabledSelectableOn(const SceneObject& object) {
  for (SelectableByFinger* s : object.GetComponents<SelectableByFinger>()) {
    if (s->IsActiveAndEnabled()) return s;
  }
  return nullptr;
}

}  // namespace

void FingerSelector::Describe(TypeBuilder<FingerSelector>& type) {
  type.Field("layerMask", &FingerSelector::layerMask);
  type.Field("maxDistance", &FingerSelector::maxDistance).Range(0.0f, 1e7f);
  type.Field("settings", &FingerSelector::settings);
}

SelectableByFinger* FingerSelector::SelectableOf(const Collider& collider) {
  if (const RigidBody* body = collider.AttachedBody()) return EnabledSelectableOn(body->Owner());
  for (const SceneObject* o = &collider.Owner(); o != nullptr; o = o->Parent()) {
    if (SelectableByFinger* s = EnabledSelectableOn(*o)) return s;
  }
  return nullptr;
}

void FingerSelector::OnEnable() {
  World* world = Owner().GetWorld();
  if (!world) return;
  Touch& touch = world->Service<Touch>();
  touch.selectors_.emplace_back(this);
  if (settings) touch.SetSettings(settings);
}

void FingerSelector::OnDisable() {
  World* world = Owner().GetWorld();
  Touch* touch = world ? world->FindService<Touch>() : nullptr;
  if (!touch) return;
  std::erase_if(touch->selectors_, [this](const Ref<FingerSelector>& r) { return r.Get() == this; });
  // Another selector may have put its own settings in place since; those stay.
  if (settings && touch->settings_ == settings) touch->SetSettings(nullptr);
}

bool FingerSelector::TrySelect(const Finger& finger, Touch& touch) {
  const Camera* camera = Camera::Main();
  if (!camera) {
    Log::Error("FingerSelector::TrySelect(): no main camera; finger " + std::to_string(finger.index) +
               " selects nothing");
    return false;
  }
  World* world = Owner().GetWorld();
  if (!world) return false;
  RayHit hit;
  if (!world->Service<PhysicsWorld>().RayCast(finger.GetRay(camera), hit, maxDistance, layerMask))
    return false;
  SelectableByFinger* selectable = hit.collider ? SelectableOf(*hit.collider) : nullptr;
  return selectable && touch.Select(finger, *selectable);
}

}  // namespace engine
