// The merge sequence: draws both inputs together, makes the result and lets it collect their
// parts, shows a finished result or tosses an intermediate one back into play, and destroys the
// inputs.
#include "base/bus/CentralBus.h"
#include "base/extensions/VectorExtensions.h"
#include "base/math/RandomHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenWait.h"
#include "engine/tween/Tweens.h"
#include "game/blink/BlinkFxMaterial.h"
#include "game/events/GameEvents.h"
#include "game/items/AItem.h"
#include "game/settings/Variables.h"

namespace {

// Where intermediate results are tossed towards, and where a finished item is shown.
constexpr glm::vec3 kLevelCenter{0.0f, 0.0f, -0.5f};
constexpr glm::vec3 kDisplaySpot{0.0f, 2.5f, -1.85f};
constexpr float kMergeHeight = 1.4f;
constexpr float kApproachSeconds = 0.24f;
constexpr float kDisplayMoveSeconds = 0.4f;
constexpr float kSpinSeconds = 4.4f;
constexpr int kSpinLoops = 1200;
constexpr float kCompleteEventAt = 0.8f;

void Freeze(AItem& item) {
  if (engine::RigidBody* body = item.Body()) body->SetKinematic(true);
}

}  // namespace

bool AItem::StartMerge(AItem& other) {
  if (&other == this || merging_ || other.merging_) {
    engine::Log::Warning("AItem::StartMerge(): " + Owner().Name() + " and " + other.Owner().Name() +
                         " cannot start a merge (one item, or already merging)");
    return false;
  }
  if (!IsActiveAndEnabled()) {
    engine::Log::Warning("AItem::StartMerge(): " + Owner().Name() + " is not active");
    return false;
  }
  merging_ = true;
  other.merging_ = true;
  StartRoutine(MergeCo(this, &other));
  return true;
}

engine::Routine AItem::MergeCo(engine::Ref<AItem> thisItem, engine::Ref<AItem> otherItem) {
  using Tovik::Base::VectorExtensions::WithY;
  AItem& first = *thisItem;
  AItem& second = *otherItem;
  Freeze(first);
  first.SetCollidersActive(false);
  Freeze(second);
  second.SetCollidersActive(false);

  const glm::vec3 p1 = first.GetTransform().Position();
  const glm::vec3 p2 = second.GetTransform().Position();
  const glm::vec3 mergePos = WithY((p1 + p2) * 0.5f, kMergeHeight);

  engine::Sequence approach = engine::Tweens::NewSequence();
  approach
      .Append(engine::Tweens::Move(first.Owner(), mergePos, kApproachSeconds).SetEase(engine::Ease::InCubic))
      .Join(engine::Tweens::Move(second.Owner(), mergePos, kApproachSeconds).SetEase(engine::Ease::InCubic));
  co_await approach;

  // The routine belongs to the first input; the second one may have been destroyed meanwhile
  // (by the level, say): then there is nothing left to merge with.
  if (!thisItem || !otherItem) co_return;

  AItem* result = first.Merge(second);
  result->Init(first, second);
  result->GetTransform().SetPosition(mergePos + glm::vec3(0.0f, 1.0f, 0.0f));

  const bool final = result->IsComplete() && !result->HasResult();
  if (final) {
    Freeze(*result);
    result->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    engine::Ref<AItem> shown = result;
    engine::Sequence display = engine::Tweens::NewSequence();
    display.Append(engine::Tweens::Move(result->Owner(), kDisplaySpot, kDisplayMoveSeconds));
    display.Append(engine::Tweens::Spin(result->Owner(), {0.0f, 1.0f, 0.0f}, 360.0f, kSpinSeconds)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(kSpinLoops, engine::LoopMode::Incremental));
    display.InsertCallback(kCompleteEventAt, [shown] {
      if (AItem* item = shown.Get()) Tovik::Base::CentralBus::Raise(ItemCompleteEvent{{}, item});
    });
  } else {
    if (result == &first || result == &second) {
      // An input that is its own result goes back into play: it must move and be picked again.
      if (engine::RigidBody* body = result->Body()) body->SetKinematic(false);
      result->SetCollidersActive(true);
      result->merging_ = false;
      result->isSelected_ = false;
      result->SetOutline(OutlineStyle::Standard);
    }
    if (engine::RigidBody* body = result->Body()) {
      const glm::vec3 hop = (kLevelCenter - WithY(mergePos, 0.0f)) * 0.4f + glm::vec3(0.0f, 3.4f, 0.0f);
      body->AddForce(hop, engine::ForceMode::VelocityChange);
      const float a = Tovik::Base::RandomHelper::SignedRange(1.2f, 4.5f);
      const float b = engine::Random::Range(1.2f, 4.5f);
      body->AddTorque({a, b, 1.0f}, engine::ForceMode::VelocityChange);
    }
    Tovik::Base::CentralBus::Raise(MergeEvent{});
  }

  if (const engine::TemplateRef<>& fx = first.Vars().mergeFx) {
    engine::Instantiate(*fx.Shared(), result->GetTransform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        first.Owner().Parent());
  }

  for (BlinkFxMaterial* blink : result->Owner().GetComponentsInChildren<BlinkFxMaterial>(false)) {
    if (blink->IsActiveAndEnabled()) {
      blink->Trigger();
      break;
    }
  }

  if (result != &second) second.Owner().Destroy();
  if (result != &first) first.Owner().Destroy();
}
