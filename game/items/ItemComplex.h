// ItemComplex: a composite item, built from parts (a bicycle of a frame, two wheels and a seat).
//
// Its template holds, as descendants, one ordinary item per part slot. Setup (before the first
// frame, or from Init on a fresh merge result) turns those part items into slots: each becomes a
// ChildItem {kind, visual object}, and the part's rigid body, tap and selection components and item
// component are removed, so its colliders join the composite's body. A slot's visual is shown
// while a part of its kind is present: n present parts of one kind show the first n slots of that
// kind. Parts arrive through Init, from the two merged inputs: an input that is a part fills a
// slot, and the present parts of a composite input carry over. The composite is complete when it
// holds exactly as many parts as slots and every slot kind is present.
//
// An empty slot is not a hole: setup gives each slot a ghost, a copy of the part's look drawn with
// `ghostMaterial` (see-through), shown exactly while the slot's visual is hidden. A ghost is an
// object of its own beside the part's, with renderers only (no collider, no item, no shadow, no
// blink), so it takes no part in physics or merging; it is outlined with the composite. Without a
// ghost material the empty slots show nothing.
//
// When two composites of one kind without a result merge, the first is its own result and gets
// itself as input1: its own present parts are already in it and are not added a second time.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "game/items/AItem.h"

class ItemComplex : public AItem {
  M3D_TYPE(ItemComplex, AItem)

 public:
  static void Describe(engine::TypeBuilder<ItemComplex>& type);

  /// One part slot: the kind of its part and the visual shown while the slot is filled.
  struct ChildItem {
    std::shared_ptr<ItemData> data;
    engine::Ref<engine::SceneObject> child;
  };

  bool IsComposite() const override { return true; }
  /// With onlyActive, a copy of the present part kinds (in arrival order); otherwise the slot
  /// kinds (before setup: the kinds of the part items on the active descendants).
  ItemDataList GetChildrenData(bool onlyActive) const override;
  /// Set up, as many parts as slots, and every slot kind present.
  bool IsComplete() const override;
  /// Shows each slot's visual when a part of its kind is present (see above), and its ghost when not.
  void UpdateVisuals();

  /// Set in data: the see-through material of the empty slots' ghosts; may be null.
  std::shared_ptr<engine::Material> ghostMaterial;

  /// The slots, in hierarchy order (empty before setup).
  const std::vector<ChildItem>& Children() const { return children_; }
  /// The present part kinds, in arrival order; a kind may occur more than once.
  const ItemDataList& ActiveParts() const { return activeParts_; }
  bool IsSetUp() const { return setupComplete_; }
  /// The ghost of each slot, in slot order (empty before setup, or without a ghost material).
  const std::vector<engine::Ref<engine::SceneObject>>& Ghosts() const { return ghosts_; }

 protected:
  void OnStart() override;
  void Init(AItem& input1, AItem& input2) override;
  void Selected() override {}
  void Deselected() override {}

 private:
  void Setup();
  /// Records a present part when some slot has its kind (there is no check for a free slot).
  void AddItem(const std::shared_ptr<ItemData>& itemData);
  /// A ghost of the part object `part`: an object beside it, with its place and renderers.
  engine::SceneObject* MakeGhost(engine::SceneObject& part);

  ItemDataList activeParts_;
  std::vector<ChildItem> children_;
  std::vector<engine::Ref<engine::SceneObject>> ghosts_;
  bool setupComplete_ = false;
};
