/*
 * Links a selectable to its finger by serial alone: Touch sets serial_ on selection and clears it
 * when the selection ends, while SelectingFinger looks the record up afresh on each call.
 */
#include "engine/touch/SelectableByFinger.h"

#include "engine/core/SceneObject.h"
#include "engine/touch/Touch.h"

namespace engine {

void SelectableByFinger::Describe(TypeBuilder<SelectableByFinger>& type) {
  type.Field("onSelectedWithFinger", &SelectableByFinger::onSelectedWithFinger);
  type.Field("onDeselected", &SelectableByFinger::onDeselected);
}

const Finger* SelectableByFinger::SelectingFinger() const {
  if (!IsSelected()) return nullptr;
  World* world = Owner().GetWorld();
  Touch* touch = world ? world->FindService<Touch>() : nullptr;
  return touch ? touch->FindFinger(serial_) : nullptr;
}

void SelectableByFinger::OnEnable() {
  // Made now, so that it follows fingers from before the first selection.
  if (World* world = Owner().GetWorld()) world->Service<Touch>();
}

void SelectableByFinger::OnDisable() {
  if (!IsSelected()) return;
  World* world = Owner().GetWorld();
  if (Touch* touch = world ? world->FindService<Touch>() : nullptr) {
    // Release also removes Touch's own entry, so the finger's later lift has nothing left to
    // report.
    touch->Release(*this);
  } else {
    serial_ = 0;
  }
}

}  // namespace engine
