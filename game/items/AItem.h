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
// A pair that matches is still refused when its result, whichever item runs the merge, would be a
// composite holding more parts of a kind than it has slots of that kind (a part for a full slot,
// two half-built composites whose parts together overflow, two parts of a kind with one slot):
// such a composite could never be complete, and the level could not end.
//
// The item's scene object carries an Outline and a RigidBody beside this component, and MeshColliders
// on layer 10 (Layers::Item) on it or its descendants. When created, the item adds the touch
// package's SelectableByFinger and FingerTap to its object and listens to them:
//   tap mode   a tap (a press released within the touch package's tap time and movement) toggles
//              the item's selection, however long it was held; selecting raises ItemPickEvent and
//              ItemTapEvent, and the selected item that can merge with the tapped one runs the
//              merge with itself as first input. One that cannot lets go of its selection, and the
//              pair raises WrongPairEvent: both wobble and the tapped item stays selected. A press
//              that can no longer be a tap (held past the tap time or moved too far, and at least
//              kDragDelay) drags the item, but its drop merges nothing.
//   drag mode  a finger drags the item at once; the item under it shows CanMerge or CannotMerge, and
//              the drop merges the two when they can (WrongPairEvent when they cannot). "Under it"
//              is what a finger there would pick: the ray passes through a composite's backing
//              box (FingerBacking) to an item behind it.
// Picking (a selection or the start of a drag) raises ItemPickEvent, and a drag that ends without a
// merge ItemDropEvent. A touch that the touch package cancels (a panel takes the screen over)
// ends its drag where it is, with no merge and no event, and its press no longer becomes a tap. A
// dragged item hovers kDragHeight above the ground on the camera's ray through the finger, so it
// stays under the finger on the screen. A wobble (a wrong pair) shakes an item at rest for
// kWobbleSeconds; a pulse (a hint for an idle player) makes its fill glow, and any change of its
// outline ends it. The items talk only through the bus and each other's public operations.
//
// An item is in play until it enters a merge (MergeSequence.h: it is frozen and takes part in no
// other merge; if its partner goes away during the approach it comes back into play) or is shown
// as a finished item: an item on display, or sent to its place on the shelf afterwards, is out of
// play for good and can't be picked or merged again. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/eventbus/Subscription.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/tween/Tween.h"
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
struct WrongPairEvent;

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
  /// Seconds a tap-mode press lasts at least before it can turn into a drag.
  static constexpr float kDragDelay = 0.08f;
  /// Seconds of the wobble that tells a wrong pair.
  static constexpr float kWobbleSeconds = 0.35f;
  /// Seconds of one glow of a hint pulse.
  static constexpr float kPulseSeconds = 0.6f;

  AItem();
  ~AItem() override;

  /// The item's kind.
  const std::shared_ptr<ItemData>& Data() const { return data_; }
  /// The rigid body on the item's object (null before creation).
  engine::RigidBody* Body() const;

  /// Whether the two items may merge (the rule above, asked both ways round, and the result fits).
  static bool CanBeMerged(const AItem& item0, const AItem& item1);
  /// The rule's kinds alone, both ways round, whatever parts the two hold (for a model of the
  /// merges that tracks the parts itself).
  static bool KindsMatch(const AItem& item0, const AItem& item1);
  /// True when the item has a result template.
  bool HasResult() const { return static_cast<bool>(result_); }
  /// The result template (empty when none).
  const engine::TemplateRef<AItem>& GetResult() const { return result_; }
  /// True when the result template's item is a composite.
  bool HasComplexResult() const;
  /// True for a composite item (one made of part slots).
  virtual bool IsComposite() const { return false; }

  /// The kinds of the item's parts (only the present ones with onlyActive), as a new list.
  virtual ItemDataList GetChildrenData(bool onlyActive) const = 0;
  /// Whether every part of the item is present.
  virtual bool IsComplete() const = 0;

  /// Starts the merge sequence with this item as first input. False (with a warning) when either
  /// item is out of play (merging, finished or leaving), the two are one item, or this one is not
  /// active.
  bool StartMerge(AItem& other);

  // The merge sequence's calls on its inputs and its result.
  /// The merge result: a new item from this item's result template, else from other's, as a
  /// sibling of this item at (0, 10, 0); this item itself when neither has one.
  AItem* Merge(AItem& other);
  /// Lets a fresh merge result take in what the two inputs bring (input1 ran the merge).
  void CollectFrom(AItem& input1, AItem& input2) { Init(input1, input2); }
  /// Takes the item out of play for a merge: no drag, no selection, kinematic, colliders off.
  void EnterMerge();
  /// Puts an item that was in a merge back into play: colliders on, moved by physics again,
  /// unselected, with the standard outline.
  void ReturnToPlay();
  /// Marks the item as a finished item on display: out of play for good (no colliders, no touch),
  /// kinematic; `displayOrder` numbers the finished items of its level from 0.
  void ShowAsFinished(int displayOrder);
  /// The finished item leaves the display spot for `place`, shrinking to `scale`, after `delay`
  /// seconds; a second call (the level's, after the merge sequence's) moves it again, harmlessly.
  void LeaveDisplay(glm::vec3 place, float scale, float delay, float seconds);
  /// Shakes the item briefly on the spot (a wrong pair); nothing for an item out of play or in
  /// flight.
  void Wobble();
  /// Makes the item's fill glow in the can-merge colour `times` times, kPulseSeconds each (a hint
  /// for an idle player); a change of outline (a pick, a drag over it) ends it at once.
  void Pulse(int times);

  // State, as the item's look, the level, the bot and the tests read it.
  /// Can be picked and merged: active, not merging, not finished and not leaving.
  bool IsInPlay() const;
  /// Selected by a tap in tap mode.
  bool IsSelected() const { return isSelected_; }
  /// A finger drags the item.
  bool IsDragged() const { return fingerDrag_.has_value(); }
  /// The item the dragged item hovers over in drag mode, or null.
  AItem* DragOver() const { return dragNDropOver_.Get(); }
  /// The item is in a merge sequence (as either input) and takes part in no other.
  bool IsMerging() const { return merging_; }
  /// The item was shown as a finished item (and is out of play for good).
  bool IsFinished() const { return displayOrder_ >= 0; }
  /// The finished item still stands at the display spot.
  bool IsOnDisplay() const { return onDisplay_; }
  /// The finished item's number among its level's finished items, from 0; -1 when not finished.
  int DisplayOrder() const { return displayOrder_; }
  /// The item is wobbling.
  bool IsWobbling() const { return wobble_.IsActive(); }
  /// The item glows as a hint.
  bool IsPulsing() const { return pulse_.IsActive(); }
  /// The outline style shown now.
  OutlineStyle CurrentOutlineStyle() const { return outlineStyle_; }
  /// The outline colour chosen at creation.
  glm::vec4 OutlineColor() const { return outlineColor_; }
  /// The item tuning values (the defaults when Main has none).
  const ItemVars& Vars() const;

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

  engine::TemplateRef<AItem> result_;  // set in data

 private:
  bool CanMerge(const AItem& other) const;

  // Picking: touch callbacks, the tap selection and the drag.
  void OnSelected(const engine::Finger& finger);
  engine::Routine SelectedCo(std::uint64_t fingerSerial);
  void SetDragged(std::uint64_t fingerSerial);
  void OnDeselected(const engine::FingerSelection& selection);
  void OnTapped(const engine::Finger& finger);
  void Select();
  void Deselect();
  void EndDrag();
  void FollowFinger();
  /// The nearest other item in play on the ray, with backing boxes passed through; null for none.
  AItem* ProbeUnder(const engine::Ray& ray);

  // Bus handlers.
  void SomeItemTapped(ItemTapEvent& eventdata);
  void SomePairWasWrong(WrongPairEvent& eventdata);

  /// Shows the style (and ends a hint pulse).
  void SetOutline(OutlineStyle outlineStyle);
  void ApplyOutline(OutlineStyle outlineStyle);
  glm::vec4 GetOutlineColor() const;
  void SetCollidersActive(bool active);
  void SetTouchActive(bool active);
  bool DragNDropMode() const;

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
  std::array<engine::RayHit, 10> dragNDropHits_{};  // the drag probe's hits, nearest first
  glm::vec4 outlineColor_{1.0f};
  OutlineStyle outlineStyle_ = OutlineStyle::Standard;
  engine::Tween wobble_;
  engine::Tween pulse_;
  bool merging_ = false;
  bool onDisplay_ = false;
  int displayOrder_ = -1;
  std::vector<engine::Subscription> subscriptions_;  // ItemTapEvent and WrongPairEvent; end with the item
};
