// AItem: the item component on the root of an item's scene object.
//
// An item has a kind (`data`) and the template of what it turns into when merged (`result`, none
// for an item that merges into nothing further). Two items may merge when at least one holds:
//   1. they are of the same kind;
//   2. both have results, and the results are of the same kind (two parts of one composite, or two
//      different things that turn into the same thing);
//   3. one's result is of the other's kind and the other has a part slot of the first one's kind
//      (a part and its composite).
// CanBeMerged asks both ways round, so it is symmetric. The merge result is made from the running
// item's result template, else from the other's; with neither, the running item is its own result.
//
// The item's scene object carries an Outline and a RigidBody beside this component, and MeshColliders
// on layer 10 (Layers::Item) on it or its descendants. When created, the item adds the touch
// package's SelectableByFinger and FingerTap to its object and listens to them:
//   tap mode   a tap toggles the item's selection; selecting raises ItemTapEvent, and a selected item
//              that can merge with the tapped one runs the merge with itself as first input (an
//              item that cannot merge with it clears both selections). A press held for 0.08 s
//              drags the item, but its drop merges nothing.
//   drag mode  a finger drags the item at once; the item under it shows CanMerge or CannotMerge, and
//              the drop merges the two when they can.
// A dragged item hovers 2.4 m above the ground point under the finger. An item that is merging
// takes part in no other merge, and a selection that fails to pair goes back to the standard
// outline at once. The merge sequence (MergeSequence.cpp): both inputs are drawn to the merge
// point in 0.24 s, the result is made and collects the inputs' parts; a finished result (complete,
// no result of its own) is shown spinning and ItemCompleteEvent follows 0.8 s later, any other is
// tossed back into play and MergeEvent is raised at once. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsQuery.h"
#include "game/items/ItemData.h"

namespace engine {
class MeshCollider;
class Outline;
class RigidBody;
class SelectableByFinger;
class FingerTap;
struct Finger;
struct FingerSelection;
}  // namespace engine
class Variables;
struct ItemVars;
struct ItemTapEvent;

class AItem : public engine::Component {
  M3D_TYPE(AItem, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<AItem>& type);

  /// How the item's outline shows its state: the fill drawn over its silhouette.
  enum class OutlineStyle : int {
    Standard = 0,     // no fill
    Selected = 1,     // ItemVars::fillSelected
    CanMerge = 2,     // ItemVars::fillCanMerge
    CannotMerge = 3,  // ItemVars::fillNotMerge
  };

  /// Height in metres at which a dragged item hovers.
  static constexpr float kDragHeight = 2.4f;
  /// Seconds a tap-mode press must last to turn into a drag.
  static constexpr float kDragDelay = 0.08f;

  AItem();
  ~AItem() override;

  /// The item's kind.
  const std::shared_ptr<ItemData>& Data() const { return data_; }
  /// The rigid body on the item's object (null before creation).
  engine::RigidBody* Body() const;

  /// Whether the two items may merge (the rule above, asked both ways round).
  static bool CanBeMerged(const AItem& item0, const AItem& item1);
  /// True when the item has a result template.
  bool HasResult() const { return static_cast<bool>(result_); }
  /// The result template (empty when none).
  const engine::TemplateRef<AItem>& GetResult() const { return result_; }
  /// True when the result template's item is a composite.
  bool HasComplexResult() const;

  /// The kinds of the item's parts (only the present ones with onlyActive), as a new list.
  virtual ItemDataList GetChildrenData(bool onlyActive) const = 0;
  /// Whether every part of the item is present.
  virtual bool IsComplete() const = 0;

  /// Starts the merge sequence with this item as first input. False (with a warning) when either
  /// item is already merging, the two are one item, or this one is not active.
  bool StartMerge(AItem& other);

  // State, as the item's look and the tests read it.
  /// Selected by a tap in tap mode.
  bool IsSelected() const { return isSelected_; }
  /// A finger drags the item.
  bool IsDragged() const { return fingerDrag_.has_value(); }
  /// The item the dragged item hovers over in drag mode, or null.
  AItem* DragOver() const { return dragNDropOver_.Get(); }
  /// The item is in a merge sequence (as either input) and takes part in no other.
  bool IsMerging() const { return merging_; }
  /// The outline style shown now.
  OutlineStyle CurrentOutlineStyle() const { return outlineStyle_; }
  /// The outline colour chosen at creation.
  glm::vec4 OutlineColor() const { return outlineColor_; }

 protected:
  /// Called once on a fresh merge result with the two merged items, input1 the one that ran it.
  virtual void Init(AItem& input1, AItem& input2) = 0;
  /// The item became selected, started being dragged, or became the hovered candidate of a drag.
  virtual void Selected() = 0;
  /// The item lost that state.
  virtual void Deselected() = 0;

  /// True when otherData is set and is this item's kind.
  bool CompareData(const std::shared_ptr<ItemData>& otherData) const;

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;

  engine::TemplateRef<AItem> result_;  // set in data

 private:
  bool CanMerge(const AItem& other) const;
  /// The merge result: a new item from a result template, or this item when there is none.
  AItem* Merge(AItem& other);
  engine::Routine MergeCo(engine::Ref<AItem> thisItem, engine::Ref<AItem> otherItem);

  // Selection and dragging (ItemSelection.cpp).
  void OnSelected(const engine::Finger& finger);
  engine::Routine SelectedCo(std::uint64_t fingerSerial);
  void SetDragged(std::uint64_t fingerSerial);
  void OnDeselected(const engine::FingerSelection& selection);
  void OnTapped(const engine::Finger& finger);
  void SomeItemTapped(ItemTapEvent& eventdata);
  void FollowFinger();
  void SetOutline(OutlineStyle outlineStyle);
  glm::vec4 GetOutlineColor() const;
  void SetCollidersActive(bool active);
  bool DragNDropMode() const;
  const ItemVars& Vars() const;

  std::shared_ptr<ItemData> data_;  // set in data
  engine::Ref<engine::Outline> outline_;
  engine::Ref<engine::SelectableByFinger> selectableByFinger_;
  engine::Ref<engine::FingerTap> fingerTap_;
  engine::Ref<engine::RigidBody> body_;
  std::vector<engine::Ref<engine::MeshCollider>> colliders_;
  bool isSelected_ = false;
  engine::RoutineHandle selected_;
  std::optional<std::uint64_t> fingerDrag_;  // the dragging finger's serial (fingers live one frame)
  std::shared_ptr<Variables> variables_;
  engine::Ref<AItem> dragNDropOver_;
  std::array<engine::RayHit, 10> dragNDropHits_{};  // kept for a probe that wants more than one hit
  glm::vec4 outlineColor_{1.0f};
  OutlineStyle outlineStyle_ = OutlineStyle::Standard;
  bool merging_ = false;
  bool subscribed_ = false;
};
