#include "game/items/ItemComplex.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/touch/FingerTap.h"
#include "engine/touch/SelectableByFinger.h"

namespace {

bool Contains(const ItemDataList& list, const std::shared_ptr<ItemData>& kind) {
  return std::find(list.begin(), list.end(), kind) != list.end();
}

// Turns a part's component off at once, so that it leaves the physics and the touch package in
// this frame, and queues it for deletion.
void Remove(engine::Component* component) {
  if (!component) return;
  component->SetEnabled(false);
  engine::Destroy(*component);
}

}  // namespace

void ItemComplex::OnStart() { Setup(); }

void ItemComplex::Setup() {
  if (setupComplete_) return;
  activeParts_.clear();
  children_.clear();
  for (AItem* part : Owner().GetComponentsInChildren<AItem>(true)) {
    if (part == this) continue;
    engine::SceneObject& object = part->Owner();
    children_.push_back({part->Data(), &object});
    Remove(object.GetComponent<engine::RigidBody>());
    Remove(object.GetComponent<engine::FingerTap>());
    Remove(object.GetComponent<engine::SelectableByFinger>());
    Remove(part);
  }
  UpdateVisuals();
  setupComplete_ = true;
}

void ItemComplex::UpdateVisuals() {
  ItemDataList remaining = activeParts_;
  for (ChildItem& slot : children_) {
    auto present = std::find(remaining.begin(), remaining.end(), slot.data);
    if (engine::SceneObject* child = slot.child.Get()) child->SetActive(present != remaining.end());
    if (present != remaining.end()) remaining.erase(present);
  }
}

void ItemComplex::AddItem(const std::shared_ptr<ItemData>& itemData) {
  const bool hasSlot = std::any_of(children_.begin(), children_.end(),
                                   [&](const ChildItem& slot) { return slot.data == itemData; });
  if (!hasSlot) return;
  activeParts_.push_back(itemData);
  UpdateVisuals();
}

void ItemComplex::Init(AItem& input1, AItem& input2) {
  Setup();
  AddItem(input1.Data());
  AddItem(input2.Data());
  // A composite that is its own result already holds its parts; adding them again would leave it
  // with more parts than slots, never complete.
  if (&input1 != this) {
    for (const auto& kind : input1.GetChildrenData(true)) AddItem(kind);
  }
  if (&input2 != this) {
    for (const auto& kind : input2.GetChildrenData(true)) AddItem(kind);
  }
}

ItemDataList ItemComplex::GetChildrenData(bool onlyActive) const {
  if (onlyActive) return activeParts_;
  ItemDataList kinds;
  if (setupComplete_) {
    for (const ChildItem& slot : children_) kinds.push_back(slot.data);
    return kinds;
  }
  for (AItem* part : Owner().GetComponentsInChildren<AItem>(false)) {
    if (part != this) kinds.push_back(part->Data());
  }
  return kinds;
}

bool ItemComplex::IsComplete() const {
  if (!setupComplete_) return false;
  if (children_.size() != activeParts_.size()) return false;
  return std::all_of(children_.begin(), children_.end(),
                     [&](const ChildItem& slot) { return Contains(activeParts_, slot.data); });
}
