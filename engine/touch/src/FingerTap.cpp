/*
 * Keeps each enabled FingerTap in Touch's list and decides which lifts count for it. Touch asks
 * Accepts before it ends the selections of lifted fingers, so SelectionOf can still name what the
 * finger held.
 */
#include "engine/touch/FingerTap.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/touch/SelectableByFinger.h"
#include "engine/touch/Touch.h"

namespace engine {

void FingerTap::Describe(TypeBuilder<FingerTap>& type) {
  type.Field("onFingerTap", &FingerTap::onFingerTap);
  type.Field("requiredSelectable", &FingerTap::requiredSelectable);
}

bool FingerTap::Accepts(const Finger& finger, const Touch& touch) const {
  if (!finger.isTap || finger.onUi || finger.cancelled) return false;
  // An id without a live target is a selectable that has gone: it can no longer be selected.
  if (!requiredSelectable.Id()) return true;
  const SelectableByFinger* required = requiredSelectable.Get();
  return required && touch.SelectionOf(finger.serial) == required;
}

void FingerTap::OnEnable() {
  // Appending keeps the list in enable order, which is the order in which Touch reports a tap.
  if (World* world = Owner().GetWorld()) world->Service<Touch>().taps_.emplace_back(this);
}

void FingerTap::OnDisable() {
  World* world = Owner().GetWorld();
  if (Touch* touch = world ? world->FindService<Touch>() : nullptr) {
    std::erase_if(touch->taps_, [this](const Ref<FingerTap>& r) { return r.Get() == this; });
  }
}

}  // namespace engine
