#include "game/items/AItem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "base/bus/CentralBus.h"
#include "base/core/Layers.h"
#include "base/extensions/ColliderExtension.h"
#include "base/extensions/LayerMaskExtensions.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/outline/Outline.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/touch/FingerBacking.h"
#include "engine/touch/FingerTap.h"
#include "engine/touch/SelectableByFinger.h"
#include "engine/touch/Touch.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/events/GameEvents.h"
#include "game/items/MergeSequence.h"
#include "game/main/Main.h"
#include "game/settings/Variables.h"

namespace {

using Tovik::Base::CentralBus;

constexpr float kProbeDistance = 50.0f;
constexpr glm::vec3 kDropPush{0.0f, -6.0f, 0.0f};
// The wobble: a few swings about the world's forward axis (side to side on the screen), dying out.
constexpr float kWobbleDegrees = 14.0f;
constexpr float kWobbleSwings = 3.0f;
constexpr float kWobbleMaxSpeed = 0.5f;  // metres per second

// Whether the merge that `runner` runs with `other` makes a composite that holds more parts of some
// kind than it has slots of that kind: such a composite can never be complete. The parts counted
// are the ones its Init takes in (an input's kind and a composite input's present parts, where a
// slot has their kind), plus its own when it is its own result.
bool OverflowsResult(const AItem& runner, const AItem& other) {
  const AItem* made = runner.HasResult() ? runner.GetResult().Get() : other.GetResult().Get();
  const bool itself = made == nullptr;
  if (itself) made = &runner;
  if (!made->IsComposite()) return false;
  const ItemDataList slots = made->GetChildrenData(false);
  ItemDataList parts = itself ? runner.GetChildrenData(true) : ItemDataList{};
  auto add = [&](const std::shared_ptr<ItemData>& kind) {
    if (std::find(slots.begin(), slots.end(), kind) != slots.end()) parts.push_back(kind);
  };
  add(runner.Data());
  add(other.Data());
  if (!itself) {
    for (const auto& kind : runner.GetChildrenData(true)) add(kind);
  }
  for (const auto& kind : other.GetChildrenData(true)) add(kind);
  return std::any_of(slots.begin(), slots.end(), [&](const std::shared_ptr<ItemData>& kind) {
    return std::count(parts.begin(), parts.end(), kind) > std::count(slots.begin(), slots.end(), kind);
  });
}

template <class T>
T* GetOrAdd(engine::SceneObject& object) {
  T* found = object.GetComponent<T>();
  return found ? found : object.AddComponent<T>();
}

}  // namespace

void AItem::Describe(engine::TypeBuilder<AItem>& type) {
  type.Field("data", &AItem::data_);
  type.Field("result", &AItem::result_);
}

AItem::AItem() = default;
AItem::~AItem() = default;

engine::RigidBody* AItem::Body() const { return body_.Get(); }

// ---- Merge rules -------------------------------------------------------------------------------

bool AItem::KindsMatch(const AItem& item0, const AItem& item1) {
  return item0.CanMerge(item1) || item1.CanMerge(item0);
}

bool AItem::CanBeMerged(const AItem& item0, const AItem& item1) {
  if (!KindsMatch(item0, item1)) return false;
  // Either may run the merge: neither way may leave a composite that can never be complete.
  return !OverflowsResult(item0, item1) && !OverflowsResult(item1, item0);
}

bool AItem::CompareData(const std::shared_ptr<ItemData>& otherData) const {
  return otherData != nullptr && otherData == data_;
}

bool AItem::HasComplexResult() const { return result_ && result_->IsComposite(); }

bool AItem::CanMerge(const AItem& other) const {
  // An item without a kind matches nothing: every item is expected to have one.
  const bool sameKind = CompareData(other.data_);
  const AItem* ownResult = result_.Get();
  const AItem* otherResult = other.result_.Get();
  const bool sameResultKind = ownResult && otherResult && ownResult->CompareData(otherResult->data_);
  bool partOfOther = false;
  if (ownResult && data_ && other.CompareData(ownResult->data_)) {
    const ItemDataList parts = other.GetChildrenData(false);
    partOfOther = std::find(parts.begin(), parts.end(), data_) != parts.end();
  }
  return sameKind || sameResultKind || partOfOther;
}

AItem* AItem::Merge(AItem& other) {
  const engine::TemplateRef<AItem>& chosen = result_ ? result_ : other.result_;
  if (!chosen) return this;
  engine::SceneObject* made = engine::Instantiate(*chosen.Shared(), glm::vec3(0.0f, 10.0f, 0.0f),
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Owner().Parent());
  AItem* item = made ? made->GetComponent<AItem>() : nullptr;
  if (!item) {
    engine::Log::Error("AItem::Merge(): the result template " + chosen.Shared()->Path() + " made no item");
    if (made) made->Destroy();
    return this;
  }
  return item;
}

// ---- Wiring --------------------------------------------------------------------------------------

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

  outlineColor_ = GetOutlineColor();
  SetOutline(OutlineStyle::Standard);
  if (engine::Outline* outline = outline_.Get()) outline->front.color = outlineColor_;

  subscriptions_.push_back(CentralBus::Subscribe<ItemTapEvent>({this, &AItem::SomeItemTapped}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<WrongPairEvent>({this, &AItem::SomePairWasWrong}, 0));
}

const ItemVars& AItem::Vars() const {
  static const ItemVars defaults;
  return variables_ ? variables_->item : defaults;
}

bool AItem::DragNDropMode() const {
  return variables_ && variables_->gameplay.MergeMode() == GameplayVars::Merge::DragNDrop;
}

bool AItem::IsInPlay() const {
  if (merging_ || IsFinished() || !IsActiveAndEnabled() || IsDestroyQueued()) return false;
  for (const engine::SceneObject* o = &Owner(); o != nullptr; o = o->Parent()) {
    if (o->IsDestroyQueued()) return false;
  }
  return true;
}

// ---- Outline -------------------------------------------------------------------------------------

glm::vec4 AItem::GetOutlineColor() const {
  return IsComposite() || HasComplexResult() ? Vars().outlineFancy : Vars().outlineStd;
}

void AItem::SetOutline(OutlineStyle outlineStyle) {
  pulse_.Kill();
  ApplyOutline(outlineStyle);
}

void AItem::ApplyOutline(OutlineStyle outlineStyle) {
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

// ---- In play, in a merge, on display -------------------------------------------------------------

void AItem::SetCollidersActive(bool active) {
  for (auto& collider : colliders_) {
    if (engine::MeshCollider* live = collider.Get()) live->SetEnabled(active);
  }
}

void AItem::SetTouchActive(bool active) {
  if (engine::SelectableByFinger* selectable = selectableByFinger_.Get()) selectable->SetEnabled(active);
  if (engine::FingerTap* tap = fingerTap_.Get()) tap->SetEnabled(active);
}

bool AItem::StartMerge(AItem& other) {
  if (&other == this || !IsInPlay() || !other.IsInPlay()) {
    engine::Log::Warning("AItem::StartMerge(): " + Owner().Name() + " and " + other.Owner().Name() +
                         " cannot start a merge (one item, or not both in play)");
    return false;
  }
  return MergeSequence::Start(*this, other) != nullptr;
}

void AItem::EnterMerge() {
  if (selected_.IsRunning()) StopRoutine(selected_);
  fingerDrag_.reset();
  if (AItem* over = dragNDropOver_.Get()) over->SetOutline(OutlineStyle::Standard);
  dragNDropOver_.Reset();
  wobble_.Complete();
  if (pulse_.IsActive()) SetOutline(OutlineStyle::Standard);
  merging_ = true;
  if (engine::RigidBody* body = body_.Get()) body->SetKinematic(true);
  SetCollidersActive(false);
}

void AItem::ReturnToPlay() {
  merging_ = false;
  isSelected_ = false;
  if (engine::RigidBody* body = body_.Get()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
  SetCollidersActive(true);
  SetOutline(OutlineStyle::Standard);
}

void AItem::ShowAsFinished(int displayOrder) {
  merging_ = false;
  isSelected_ = false;
  displayOrder_ = std::max(displayOrder, 0);
  onDisplay_ = true;
  if (engine::RigidBody* body = body_.Get()) body->SetKinematic(true);
  SetCollidersActive(false);
  SetTouchActive(false);
  SetOutline(OutlineStyle::Standard);
}

void AItem::LeaveDisplay(glm::vec3 place, float scale, float delay, float seconds) {
  onDisplay_ = false;
  engine::Sequence away = engine::Tweens::NewSequence();
  away.Append(engine::Tweens::Move(Owner(), place, seconds).SetEase(engine::Ease::InOutSine))
      .Join(engine::Tweens::Scale(Owner(), scale, seconds).SetEase(engine::Ease::InOutSine));
  away.SetDelay(delay);
}

void AItem::Wobble() {
  if (!IsInPlay() || wobble_.IsActive()) return;
  engine::RigidBody* body = body_.Get();
  // An item in flight (one just dropped, say) is left to fall: only items at rest wobble.
  if (body && !body->IsKinematic() && glm::length(body->Velocity()) > kWobbleMaxSpeed) return;
  const bool wasKinematic = body && body->IsKinematic();
  // Physics owns a dynamic body's pose: the body holds still while its transform swings.
  if (body) body->SetKinematic(true);
  const glm::quat rest = GetTransform().Rotation();
  auto swing = std::make_shared<float>(0.0f);
  wobble_ = engine::Tweens::Float(
      this, [swing] { return *swing; },
      [this, swing, rest](float t) {
        *swing = t;
        const float degrees =
            kWobbleDegrees * (1.0f - t) * std::sin(t * kWobbleSwings * 2.0f * std::numbers::pi_v<float>);
        GetTransform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)) * rest);
      },
      1.0f, kWobbleSeconds);
  wobble_.SetEase(engine::Ease::Linear).OnComplete([this, rest, wasKinematic] {
    GetTransform().SetRotation(rest);
    // An item that entered a merge meanwhile stays as the merge left it.
    if (engine::RigidBody* b = body_.Get(); b && !merging_ && !IsFinished()) b->SetKinematic(wasKinematic);
  });
}

void AItem::Pulse(int times) {
  if (!IsInPlay() || times <= 0 || outlineStyle_ != OutlineStyle::Standard) return;
  pulse_.Kill();
  ApplyOutline(OutlineStyle::CanMerge);
  const glm::vec4 glow = Vars().fillCanMerge;
  auto phase = std::make_shared<float>(0.0f);
  pulse_ = engine::Tweens::Float(
      this, [phase] { return *phase; },
      [this, phase, glow, times](float t) {
        *phase = t;
        const float wave = std::sin(t * static_cast<float>(times) * std::numbers::pi_v<float>);
        if (engine::Outline* outline = outline_.Get())
          outline->front.fill.SetColor({glm::vec3(glow), glow.a * wave * wave});
      },
      1.0f, kPulseSeconds * static_cast<float>(times));
  pulse_.SetEase(engine::Ease::Linear).OnComplete([this] { ApplyOutline(OutlineStyle::Standard); });
}

// ---- Picking -------------------------------------------------------------------------------------

void AItem::OnSelected(const engine::Finger& finger) {
  if (!IsInPlay()) return;
  if (DragNDropMode()) {
    SetDragged(finger.serial);
  } else {
    selected_ = StartRoutine(SelectedCo(finger.serial));
  }
}

engine::Routine AItem::SelectedCo(std::uint64_t fingerSerial) {
  co_await engine::WaitSeconds(kDragDelay);
  // A press that may still end as a tap is a tap in the making, not a drag: the item stays put.
  co_await engine::WaitUntil([fingerSerial] {
    engine::Touch* touch = engine::Touch::Current();
    const engine::Finger* finger = touch ? touch->FindFinger(fingerSerial) : nullptr;
    return !finger || !touch->MayStillTap(*finger);
  });
  engine::Touch* touch = engine::Touch::Current();
  const engine::Finger* finger = touch ? touch->FindFinger(fingerSerial) : nullptr;
  if (finger && !finger->wentUp && IsInPlay()) SetDragged(fingerSerial);
}

void AItem::SetDragged(std::uint64_t fingerSerial) {
  fingerDrag_ = fingerSerial;
  if (engine::RigidBody* body = body_.Get()) body->SetUseGravity(false);
  if (DragNDropMode()) {
    Selected();
    SetOutline(OutlineStyle::Selected);
  }
  CentralBus::Raise(ItemPickEvent{{}, this, GetTransform().Position()});
}

void AItem::OnPhysicsStep() {
  if (fingerDrag_) FollowFinger();
}

void AItem::FollowFinger() {
  engine::Touch* touch = engine::Touch::Current();
  const engine::Finger* finger = touch ? touch->FindFinger(*fingerDrag_) : nullptr;
  if (!finger) return;
  const engine::Ray ray = finger->GetRay();
  // The hover point is where the ray through the finger meets the plane at the hover height, so the
  // item shows under the finger; the ray meets it ahead of its origin only when it points down to it.
  if (ray.direction.y != 0.0f) {
    const float distance = (kDragHeight - ray.origin.y) / ray.direction.y;
    if (distance > 0.0f) {
      if (engine::RigidBody* body = body_.Get()) body->MovePosition(ray.PointAt(distance));
    }
  }
  if (!DragNDropMode()) return;

  AItem* candidate = ProbeUnder(ray);
  if (candidate == dragNDropOver_.Get()) return;
  if (candidate) {
    candidate->Selected();
    candidate->SetOutline(CanBeMerged(*this, *candidate) ? OutlineStyle::CanMerge
                                                         : OutlineStyle::CannotMerge);
  }
  if (AItem* previous = dragNDropOver_.Get()) {
    previous->Deselected();
    previous->SetOutline(OutlineStyle::Standard);
  }
  dragNDropOver_ = candidate;
}

AItem* AItem::ProbeUnder(const engine::Ray& ray) {
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  if (!physics) return nullptr;
  // The dragged item sits on the ray itself: the candidate is the nearest other item along it,
  // seen as the finger sees items, through a composite's backing box to an item behind it.
  const engine::LayerMask itemMask{Tovik::Base::LayerMaskExtensions::Mask(Tovik::Base::Layers::Item)};
  const int hits = physics->RayCastInto(ray, dragNDropHits_, kProbeDistance, itemMask);
  engine::FingerBacking::Pick<AItem> pick;
  for (int i = 0; i < hits; ++i) {
    const engine::RayHit& hit = dragNDropHits_[static_cast<std::size_t>(i)];
    AItem* found = nullptr;
    if (!hit.collider || !Tovik::Base::ColliderExtension::TryGetComponentOnBody(*hit.collider, found))
      continue;
    if (found == this) continue;
    if (pick.Offer(*hit.collider, found->IsInPlay() ? found : nullptr)) break;
  }
  return pick.Found();
}

void AItem::EndDrag() {
  fingerDrag_.reset();
  if (engine::RigidBody* body = body_.Get()) {
    body->SetUseGravity(true);
    body->AddForce(kDropPush, engine::ForceMode::VelocityChange);
  }
}

void AItem::OnDeselected(const engine::FingerSelection& selection) {
  // A press let go before it became a drag drags nothing later.
  if (selected_.IsRunning()) StopRoutine(selected_);
  if (!fingerDrag_) return;
  EndDrag();
  Deselected();
  const bool dragMode = DragNDropMode();
  AItem* over = dragNDropOver_.Get();
  dragNDropOver_.Reset();
  if (over) over->SetOutline(OutlineStyle::Standard);
  SetOutline(!dragMode && isSelected_ ? OutlineStyle::Selected : OutlineStyle::Standard);
  // A cancelled touch (a panel took the screen over) was never let go here: the item falls where
  // it is, and nothing is merged or told.
  if (selection.cancelled) return;
  if (dragMode && over && over->IsInPlay() && IsInPlay()) {
    if (CanBeMerged(*this, *over)) {
      StartMerge(*over);
      return;
    }
    CentralBus::Raise(WrongPairEvent{{}, this, over});
  }
  CentralBus::Raise(ItemDropEvent{{}, this, GetTransform().Position()});
}

void AItem::OnTapped(const engine::Finger& /*finger*/) {
  if (DragNDropMode() || fingerDrag_ || !IsInPlay()) return;
  if (selected_.IsRunning()) StopRoutine(selected_);
  if (isSelected_) {
    Deselect();
    return;
  }
  Select();
  CentralBus::Raise(ItemPickEvent{{}, this, GetTransform().Position()});
  CentralBus::Raise(ItemTapEvent{{}, this, false});
}

void AItem::Select() {
  isSelected_ = true;
  Selected();
  SetOutline(OutlineStyle::Selected);
}

void AItem::Deselect() {
  isSelected_ = false;
  Deselected();
  SetOutline(OutlineStyle::Standard);
}

void AItem::SomeItemTapped(ItemTapEvent& eventdata) {
  AItem* other = eventdata.item;
  if (!isSelected_ || other == nullptr || other == this) return;
  // Items already on their way into a merge (or on display) take part in no other.
  if (!IsInPlay() || !other->IsInPlay()) return;
  if (CanBeMerged(*this, *other)) {
    StartMerge(*other);
    return;
  }
  // The new pick wins: this item lets go, and both show that the pair was wrong.
  Deselect();
  CentralBus::Raise(WrongPairEvent{{}, this, other});
}

void AItem::SomePairWasWrong(WrongPairEvent& eventdata) {
  if (eventdata.first.Get() == this || eventdata.second.Get() == this) Wobble();
}
