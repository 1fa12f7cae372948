/*
 * Turns the part items below a composite into slots, records which parts it holds and shows a
 * visual or a ghost for each slot. Setup runs once, from OnStart or Init, whichever comes first;
 * it fills children_, then ghosts_, and leaves activeParts_ empty. Init then passes kinds from
 * both inputs to AddItem, which extends activeParts_ and has UpdateVisuals match that list against
 * the slots again. IsComplete compares the same two lists and stores no result of its own.
 */
#include "game/items/ItemComplex.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/outline/Outline.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/touch/FingerTap.h"
#include "engine/touch/SelectableByFinger.h"
#include "game/blink/BlinkFxExclude.h"

namespace {

bool Contains(const ItemDataList& list, const std::shared_ptr<ItemData>& kind) {
  return std::find(list.begin(), list.end(), kind) != list.end();
}

// Turns a part's component off at once, so that it leaves the physics and the touch package in
// this frame, and queues it for deletion.
void Remove(engine::Component* component) {
  // Setup passes GetComponent results straight in, so a part that lacks the component arrives here
  // as null.
  if (!component) return;
  component->SetEnabled(false);
  engine::Destroy(*component);
}

// Gives `ghost` the renderers of `source` drawn with `material`, and does the same for each child of
// `source` under a child of `ghost` in the same place; the new renderers go to `outline`.
void CopyLook(engine::SceneObject& source, engine::SceneObject& ghost,
              const std::shared_ptr<engine::Material>& material, engine::Outline* outline) {
  for (engine::MeshRenderer* renderer : source.GetComponents<engine::MeshRenderer>()) {
    if (!renderer->mesh) continue;
    auto* copy = ghost.AddComponent<engine::MeshRenderer>();
    copy->mesh = renderer->mesh;
    // One material entry per submesh, and at least one: a mesh with three submeshes gets the ghost
    // material three times, one with none gets it once.
    const std::size_t slots = std::max<std::size_t>(1, renderer->mesh->Submeshes().size());
    copy->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(slots, material));
    copy->castShadows = false;
    copy->receiveShadows = false;
    if (outline) outline->AddRenderer(*copy);
  }
  if (ghost.GetComponent<engine::MeshRenderer>() && !ghost.GetComponent<BlinkFxExclude>())
    ghost.AddComponent<BlinkFxExclude>();
  engine::World* world = ghost.GetWorld();
  for (const auto& child : source.Children()) {
    // Local values are enough, because the ghost hierarchy mirrors the source's level by level.
    const engine::Transform& place = child->GetTransform();
    engine::SceneObject* copy = world->CreateObject(child->Name(), &ghost);
    copy->SetLayer(child->Layer());
    copy->GetTransform().SetLocalPositionAndRotation(place.LocalPosition(), place.LocalRotation());
    copy->GetTransform().SetLocalScale(place.LocalScale());
    CopyLook(*child, *copy, material, outline);
  }
}

}  // namespace

void ItemComplex::Describe(engine::TypeBuilder<ItemComplex>& type) {
  type.Field("ghostMaterial", &ItemComplex::ghostMaterial);
}

void ItemComplex::OnStart() { Setup(); }

void ItemComplex::Setup() {
  // After Init has set up a fresh result, the later OnStart call must stop here: a second pass
  // would clear the parts already recorded.
  if (setupComplete_) return;
  activeParts_.clear();
  children_.clear();
  for (AItem* part : Owner().GetComponentsInChildren<AItem>(true)) {
    if (part == this) continue;
    engine::SceneObject& object = part->Owner();
    // The kind is taken before the part item is removed; the slot's shared pointer keeps it from
    // then on.
    children_.push_back({part->Data(), &object});
    Remove(object.GetComponent<engine::RigidBody>());
    Remove(object.GetComponent<engine::FingerTap>());
    Remove(object.GetComponent<engine::SelectableByFinger>());
    Remove(part);
  }
  ghosts_.clear();
  if (ghostMaterial) {
    for (ChildItem& slot : children_) {
      if (engine::SceneObject* part = slot.child.Get()) ghosts_.emplace_back(MakeGhost(*part));
    }
  }
  // With activeParts_ still empty, this hides every part visual and shows the ghosts.
  UpdateVisuals();
  setupComplete_ = true;
}

engine::SceneObject* ItemComplex::MakeGhost(engine::SceneObject& part) {
  // The ghost shares the part's parent, so the copied local pose puts it in exactly the same
  // place.
  engine::Transform* parent = part.GetTransform().Parent();
  engine::SceneObject* ghost =
      Owner().GetWorld()->CreateObject(part.Name() + " (ghost)", parent ? &parent->Owner() : &Owner());
  ghost->SetLayer(part.Layer());
  ghost->GetTransform().SetLocalPositionAndRotation(part.GetTransform().LocalPosition(),
                                                    part.GetTransform().LocalRotation());
  ghost->GetTransform().SetLocalScale(part.GetTransform().LocalScale());
  CopyLook(part, *ghost, ghostMaterial, Owner().GetComponent<engine::Outline>());
  return ghost;
}

void ItemComplex::UpdateVisuals() {
  // Each match uses up one entry of this copy. With slots frame, wheel, wheel and parts wheel,
  // frame, the first wheel slot takes the only wheel and the second shows its ghost.
  ItemDataList remaining = activeParts_;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    auto present = std::find(remaining.begin(), remaining.end(), children_[i].data);
    const bool shown = present != remaining.end();
    if (engine::SceneObject* child = children_[i].child.Get()) child->SetActive(shown);
    if (i < ghosts_.size()) {
      if (engine::SceneObject* ghost = ghosts_[i].Get()) ghost->SetActive(!shown);
    }
    if (shown) remaining.erase(present);
  }
}

// A kind without a slot is dropped silently, so Init can offer both inputs' kinds without first
// asking whether they are parts.
void ItemComplex::AddItem(const std::shared_ptr<ItemData>& itemData) {
  const bool hasSlot = std::any_of(children_.begin(), children_.end(),
                                   [&](const ChildItem& slot) { return slot.data == itemData; });
  if (!hasSlot) return;
  activeParts_.push_back(itemData);
  UpdateVisuals();
}

void ItemComplex::Init(AItem& input1, AItem& input2) {
  // Must come first: AddItem looks kinds up in children_, and Setup clears activeParts_.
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
  // The merge check in AItem asks a result template for its slot kinds before any instance is
  // made, so they must be readable without setup.
  for (AItem* part : Owner().GetComponentsInChildren<AItem>(false)) {
    if (part != this) kinds.push_back(part->Data());
  }
  return kinds;
}

bool ItemComplex::IsComplete() const {
  // Before setup both lists are empty, and the two tests below would pass.
  if (!setupComplete_) return false;
  // For slots frame, wheel, wheel, seat, three parts fail here; frame and three wheels pass the
  // count but fail below for want of a seat.
  if (children_.size() != activeParts_.size()) return false;
  return std::all_of(children_.begin(), children_.end(),
                     [&](const ChildItem& slot) { return Contains(activeParts_, slot.data); });
}
