// The interaction side of an item: wiring to the touch and outline packages, tap and drag
// selection, following the finger, the drag probe and the outline styles.
#include <algorithm>

#include "base/bus/CentralBus.h"
#include "base/core/Layers.h"
#include "base/extensions/ColliderExtension.h"
#include "base/extensions/LayerMaskExtensions.h"
#include "base/extensions/VectorExtensions.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/outline/Outline.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/touch/FingerTap.h"
#include "engine/touch/SelectableByFinger.h"
#include "engine/touch/Touch.h"
#include "game/events/GameEvents.h"
#include "game/items/AItem.h"
#include "game/items/ItemComplex.h"
#include "game/main/Main.h"
#include "game/settings/Variables.h"

namespace {

// An item farther than 50 units along the finger's ray is not found as a drop target in
// FollowFinger.
constexpr float kProbeDistance = 50.0f;
constexpr glm::vec3 kDropPush{0.0f, -6.0f, 0.0f};

// A component already on the object is reused with its settings, and one is added only when it is
// absent, so item objects need not carry the touch components themselves.
template <class T>
T* GetOrAdd(engine::SceneObject& object) {
  T* found = object.GetComponent<T>();
  return found ? found : object.AddComponent<T>();
}

}  // namespace

void AItem::OnCreate() {
  engine::SceneObject& object = Owner();
  outline_ = object.GetComponent<engine::Outline>();
  if (engine::Outline* outline = outline_.Get()) {
    for (engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(true)) {
      outline->AddRenderer(*renderer);
    }
  } else {
    engine::Log::Warning("AItem::OnCreate(): " + object.Name() + " has no Outline");
  }
  isSelected_ = false;

  engine::SelectableByFinger* selectable = GetOrAdd<engine::SelectableByFinger>(object);
  selectableByFinger_ = selectable;
  selectable->onSelectedWithFinger.AddListener(this, &AItem::OnSelected);
  selectable->onDeselected.AddListener(this, &AItem::OnDeselected);
  engine::FingerTap* tap = GetOrAdd<engine::FingerTap>(object);
  fingerTap_ = tap;
  tap->onFingerTap.AddListener(this, &AItem::OnTapped);
  tap->requiredSelectable = selectable;

  body_ = object.GetComponent<engine::RigidBody>();
  colliders_.clear();
  for (engine::MeshCollider* collider : object.GetComponentsInChildren<engine::MeshCollider>(false)) {
    colliders_.emplace_back(collider);
  }

  Main* main = Main::Instance();
  variables_ = main ? main->Variables() : nullptr;
  if (!variables_)
    engine::Log::Warning("AItem::OnCreate(): no Variables from Main; " + object.Name() + " uses defaults");

  // This has to come after variables_ is set: GetOutlineColor reads Vars(), which would still hand
  // out the defaults.
  outlineColor_ = GetOutlineColor();
  SetOutline(OutlineStyle::Standard);
  if (engine::Outline* outline = outline_.Get()) outline->front.color = outlineColor_;

  Tovik::Base::CentralBus::Subscribe<ItemTapEvent>({this, &AItem::SomeItemTapped}, 0);
  // OnDestroy unsubscribes only when this flag is set, so an item destroyed without having been
  // created fully does not remove a handler it never added.
  subscribed_ = true;
}

void AItem::OnDestroy() {
  if (subscribed_) Tovik::Base::CentralBus::Unsubscribe<ItemTapEvent>({this, &AItem::SomeItemTapped}, 0);
  subscribed_ = false;
}

// The defaults live in a function static, so the returned reference stays valid when there is no
// Variables object.
const ItemVars& AItem::Vars() const {
  static const ItemVars defaults;
  return variables_ ? variables_->item : defaults;
}

// Without Variables this is false, so the item falls back to tap selection.
bool AItem::DragNDropMode() const {
  return variables_ && variables_->gameplay.merge == GameplayVars::Merge::DragNDrop;
}

glm::vec4 AItem::GetOutlineColor() const {
  const bool fancy = dynamic_cast<const ItemComplex*>(this) != nullptr || HasComplexResult();
  return fancy ? Vars().outlineFancy : Vars().outlineStd;
}

// The style is recorded even when the object has no Outline; only the drawing is skipped. Standard
// leaves the fill at zero and switches to the empty-fill shader, while the other three styles
// share the colour-fill shader and differ in colour alone.
void AItem::SetOutline(OutlineStyle outlineStyle) {
  outlineStyle_ = outlineStyle;
  engine::Outline* outline = outline_.Get();
  if (!outline) return;
  const ItemVars& vars = Vars();
  glm::vec4 fill{0.0f};
  switch (outlineStyle) {
    case OutlineStyle::Standard:
      break;
    case OutlineStyle::Selected:
      fill = vars.fillSelected;
      break;
    case OutlineStyle::CanMerge:
      fill = vars.fillCanMerge;
      break;
    case OutlineStyle::CannotMerge:
      fill = vars.fillNotMerge;
      break;
  }
  const char* path = outlineStyle == OutlineStyle::Standard ? engine::Outline::kEmptyFillShader
                                                            : engine::Outline::kColorFillShader;
  if (engine::Assets* assets = engine::Assets::Current()) {
    outline->front.fill.shader = assets->Load<engine::Shader>(path);
  }
  outline->front.fill.SetColor(fill);
}

void AItem::SetCollidersActive(bool active) {
  for (auto& collider : colliders_) {
    if (engine::MeshCollider* live = collider.Get()) live->SetEnabled(active);
  }
}

// In drag mode the item follows the finger at once. In tap mode the drag starts only after
// kDragDelay, which gives OnTapped time to stop the routine, so a short tap selects the item
// without lifting it.
void AItem::OnSelected(const engine::Finger& finger) {
  if (DragNDropMode()) {
    SetDragged(finger.serial);
  } else {
    selected_ = StartRoutine(SelectedCo(finger.serial));
  }
}

engine::Routine AItem::SelectedCo(std::uint64_t fingerSerial) {
  co_await engine::WaitSeconds(kDragDelay);
  SetDragged(fingerSerial);
}

// The finger is kept by its serial and looked up again at each physics step, so no pointer to a
// finger outlives the touch. Gravity is off while dragging because it would pull against the moves
// made in FollowFinger; OnDeselected turns it back on.
void AItem::SetDragged(std::uint64_t fingerSerial) {
  fingerDrag_ = fingerSerial;
  if (engine::RigidBody* body = body_.Get()) body->SetUseGravity(false);
  if (DragNDropMode()) {
    Selected();
    SetOutline(OutlineStyle::Selected);
  }
}

void AItem::OnPhysicsStep() {
  if (fingerDrag_) FollowFinger();
}

void AItem::FollowFinger() {
  engine::Touch* touch = engine::Touch::Current();
  const engine::Finger* finger = touch ? touch->FindFinger(*fingerDrag_) : nullptr;
  // When the finger can no longer be found the item stays where it is, and the drag ends only with
  // OnDeselected.
  if (!finger) return;
  const engine::Ray ray = finger->GetRay();
  // The ground plane y = 0: the ray meets it ahead of its origin only when it points down to it.
  if (ray.direction.y != 0.0f) {
    // For an origin at height 10 and a direction with y = -0.5 the distance is 20. With y = +0.5
    // it is -20, a point behind the origin, and the item is not moved.
    const float distance = -ray.origin.y / ray.direction.y;
    if (distance > 0.0f) {
      if (engine::RigidBody* body = body_.Get()) {
        body->MovePosition(Tovik::Base::VectorExtensions::WithY(ray.PointAt(distance), kDragHeight));
      }
    }
  }
  // Probing for a partner belongs to drag mode only; in tap mode the partner comes from a second
  // tap through SomeItemTapped.
  if (!DragNDropMode()) return;

  AItem* candidate = nullptr;
  engine::RayHit hit;
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  const engine::LayerMask itemMask{Tovik::Base::LayerMaskExtensions::Mask(Tovik::Base::Layers::Item)};
  if (physics && physics->RayCast(ray, hit, kProbeDistance, itemMask) && hit.collider) {
    AItem* found = nullptr;
    // A hit on the dragged item itself counts as no candidate, so an item is never offered as its
    // own partner.
    if (Tovik::Base::ColliderExtension::TryGetComponentOnBody(*hit.collider, found) && found != this) {
      candidate = found;
    }
  }
  // Everything below runs only when the candidate changes. Holding the finger over one item for
  // thirty steps calls its Selected() once, not thirty times.
  if (candidate == dragNDropOver_.Get()) return;
  if (candidate) {
    candidate->Selected();
    candidate->SetOutline(CanBeMerged(*this, *candidate) ? OutlineStyle::CanMerge
                                                         : OutlineStyle::CannotMerge);
  }
  // The previous item differs from the candidate here, so putting it back to Standard cannot undo
  // the style just set on the new one.
  if (AItem* previous = dragNDropOver_.Get()) {
    previous->Deselected();
    previous->SetOutline(OutlineStyle::Standard);
  }
  dragNDropOver_ = candidate;
}

// Runs in both modes, also for a press too short to have become a drag. The drag is ended first,
// so that no later physics step pulls the item back to the finger after the downward push.
void AItem::OnDeselected(const engine::FingerSelection& /*selection*/) {
  fingerDrag_.reset();
  if (engine::RigidBody* body = body_.Get()) {
    body->SetUseGravity(true);
    body->AddForce(kDropPush, engine::ForceMode::VelocityChange);
  }
  Deselected();
  const bool dragMode = DragNDropMode();
  AItem* over = dragNDropOver_.Get();
  // CanBeMerged is asked again because the outline shows the answer from when the finger reached
  // the item. The two merging_ checks keep either item from entering a second merge.
  if (dragMode && over && !merging_ && !over->merging_ && CanBeMerged(*this, *over)) StartMerge(*over);
  if (over) over->SetOutline(OutlineStyle::Standard);
  dragNDropOver_.Reset();
  // The touch package lets go of the item when the finger lifts, right after the tap that
  // selected it: a tap-mode selection keeps showing until it is paired or tapped off.
  SetOutline(!dragMode && isSelected_ && !merging_ ? OutlineStyle::Selected : OutlineStyle::Standard);
}

void AItem::OnTapped(const engine::Finger& /*finger*/) {
  // The tap arrives before the deselection, so fingerDrag_ is still set at the end of a drag, and
  // lifting the finger then does not toggle the selection.
  if (DragNDropMode() || fingerDrag_) return;
  const bool wasSelected = isSelected_;
  isSelected_ = !isSelected_;
  if (wasSelected) {
    Deselected();
    SetOutline(OutlineStyle::Standard);
  } else {
    Selected();
    SetOutline(OutlineStyle::Selected);
  }
  // Stops the delayed drag begun in OnSelected; otherwise the item would start to follow the
  // finger after the tap.
  if (selected_.IsRunning()) StopRoutine(selected_);
  // Raised only when the tap selects, and after isSelected_ is set. With A selected, a tap on B
  // makes A's handler try the pair, while B's own handler ignores the event because it names B.
  if (isSelected_) Tovik::Base::CentralBus::Raise(ItemTapEvent{{}, this, false});
}

// Each subscribed item hears the tap, but only one that was already selected acts on it. If A and
// B cannot merge, both lose their selection, so the next tap on either begins a new pair.
void AItem::SomeItemTapped(ItemTapEvent& eventdata) {
  AItem* other = eventdata.item;
  if (!isSelected_ || other == nullptr || other == this) return;
  // Items already on their way into a merge take part in no other.
  if (merging_ || other->merging_) return;
  if (CanBeMerged(*this, *other)) {
    StartMerge(*other);
    return;
  }
  Deselected();
  other->Deselected();
  isSelected_ = false;
  other->isSelected_ = false;
  SetOutline(OutlineStyle::Standard);
  other->SetOutline(OutlineStyle::Standard);
}
