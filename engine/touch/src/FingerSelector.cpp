/*
 * Finds the selectable for a finger that went down. Touch calls TrySelect on the selectors that
 * enrolled themselves on enabling; it probes the finger's own point first, then rings of points
 * around it, and passes what it finds to Touch::Select, which holds the selection. Each probe goes
 * through SelectableAt, which maps hit colliders to selectables.
 */
#include "engine/touch/FingerSelector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/touch/FingerBacking.h"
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

// The near-miss search: rings of rays around the finger, inner rings first, spaced so that the
// rays stand at most a twelfth of the reach apart (and no closer than 3 pixels): an item that
// shows at least that much of itself within the reach is found.
constexpr int kNearMissSteps = 12;
constexpr float kNearMissMinStepPixels = 3.0f;

}  // namespace

void FingerSelector::Describe(TypeBuilder<FingerSelector>& type) {
  type.Field("layerMask", &FingerSelector::layerMask);
  type.Field("maxDistance", &FingerSelector::maxDistance).Range(0.0f, 1e7f);
  type.Field("nearMissMillimetres", &FingerSelector::nearMissMillimetres).Range(0.0f, 100.0f);
  type.Field("settings", &FingerSelector::settings);
}

SelectableByFinger* FingerSelector::SelectableOf(const Collider& collider) {
  // A collider with a body looks no further than the body's own object: with no enabled selectable
  // there the result is null, even if a parent has one.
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

SelectableByFinger* FingerSelector::SelectableAt(const Finger& finger, glm::vec2 position,
                                                 const Camera& camera, PhysicsWorld& physics) const {
  Finger probe = finger;
  probe.position = position;
  // Backing colliders let the ray through to the first solid one (FingerBacking.h).
  FingerBacking::Pick<SelectableByFinger> pick;
  // Pick needs the hits nearest first. A backing box followed by a solid item yields the item; the
  // same box followed by the floor yields the box's selectable.
  for (const RayHit& hit : physics.RayCastAll(probe.GetRay(&camera), maxDistance, layerMask)) {
    if (hit.collider && pick.Offer(*hit.collider, SelectableOf(*hit.collider))) break;
  }
  return pick.Found();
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
  PhysicsWorld& physics = world->Service<PhysicsWorld>();
  // A direct find settles the matter even when Select refuses it, so a finger on an item already
  // held by another finger does not grab a neighbour.
  if (SelectableByFinger* selectable = SelectableAt(finger, finger.position, *camera, physics))
    return touch.Select(finger, *selectable);

  const float reach = nearMissMillimetres * Screen::PixelsPerMillimetre();
  if (reach <= 0.0f) return false;
  // A reach of 60 pixels gives steps of 5 and 12 rings; a reach of 24 would give 2, is raised to 3
  // and makes 8 rings.
  const float step = std::max(reach / static_cast<float>(kNearMissSteps), kNearMissMinStepPixels);
  // The half step of slack keeps the outermost ring when the summed radius drifts slightly above
  // the reach.
  for (float radius = step; radius <= reach + 0.5f * step; radius += step) {
    // Ring k lies k steps out and gets 2 pi k rays, rounded up: 7, then 13, and so on. Twelve
    // rings that find nothing cost 496 casts.
    const int rays =
        std::max(6, static_cast<int>(std::ceil(2.0f * std::numbers::pi_v<float> * radius / step)));
    for (int i = 0; i < rays; ++i) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rays);
      const glm::vec2 point = finger.position + radius * glm::vec2(std::cos(angle), std::sin(angle));
      SelectableByFinger* selectable = SelectableAt(finger, point, *camera, physics);
      // Unlike the direct hit, a refused selectable here lets the search go on to the next point.
      if (selectable && touch.Select(finger, *selectable)) return true;
    }
  }
  return false;
}

}  // namespace engine
