/*
 * Plays one merge of two items, as a temporary component on the first of them. Start takes both
 * items out of play and launches Run, which moves them to a common point and lets Finish produce
 * the result, either sent back into play with a hop or put on display. The references first_ and
 * second_ mark which items the sequence still owes a return to play: Release hands them back if
 * the merge is cut short, and Run clears them once the merge is certain.
 */
#include "game/items/MergeSequence.h"

#include <glm/gtc/quaternion.hpp>

#include "base/bus/CentralBus.h"
#include "base/extensions/VectorExtensions.h"
#include "base/math/RandomHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenWait.h"
#include "engine/tween/Tweens.h"
#include "game/blink/BlinkFxMaterial.h"
#include "game/events/GameEvents.h"
#include "game/items/AItem.h"
#include "game/items/DisplayPlaces.h"
#include "game/settings/Variables.h"

namespace {

using Tovik::Base::CentralBus;

// The parents are checked too, because an item goes away with any ancestor: when a level is queued
// for destruction, its items need not be marked themselves.
bool IsLeaving(const engine::SceneObject& object) {
  for (const engine::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (o->IsDestroyQueued()) return true;
  }
  return false;
}

}  // namespace

void MergeSequence::Describe(engine::TypeBuilder<MergeSequence>&) {}

// On a null return neither item has entered the merge, so the caller can carry on with both. The
// references must be set before the routine starts, since Run reads them straight away.
MergeSequence* MergeSequence::Start(AItem& first, AItem& second) {
  auto* sequence = first.Owner().AddComponent<MergeSequence>();
  if (!sequence) return nullptr;
  sequence->first_ = &first;
  sequence->second_ = &second;
  first.EnterMerge();
  second.EnterMerge();
  sequence->StartRoutine(sequence->Run());
  return sequence;
}

void MergeSequence::OnDestroy() { Release(); }

// Each reference is cleared before its item is returned, so a second call does nothing. That
// happens when Run gives up: it calls Release, and OnDestroy calls it again.
void MergeSequence::Release() {
  for (engine::Ref<AItem>* input : {&first_, &second_}) {
    AItem* item = input->Get();
    input->Reset();
    if (item && !IsLeaving(item->Owner())) item->ReturnToPlay();
  }
}

engine::Routine MergeSequence::Run() {
  using Tovik::Base::VectorExtensions::WithY;
  const glm::vec3 p1 = first_->GetTransform().Position();
  const glm::vec3 p2 = second_->GetTransform().Position();
  // The meeting point is halfway between the items at a fixed height: x = 2 and x = 4 give x = 3,
  // and the items' own heights are ignored.
  const glm::vec3 mergePos = WithY((p1 + p2) * 0.5f, kMergeHeight);

  engine::Sequence approach = engine::Tweens::NewSequence();
  approach
      .Append(
          engine::Tweens::Move(first_->Owner(), mergePos, kApproachSeconds).SetEase(engine::Ease::InCubic))
      .Join(
          engine::Tweens::Move(second_->Owner(), mergePos, kApproachSeconds).SetEase(engine::Ease::InCubic));
  co_await approach;

  // Time has passed during the approach, so the items are fetched anew instead of relying on what
  // was there at the start.
  AItem* first = first_.Get();
  AItem* second = second_.Get();
  if (!first || !second || IsLeaving(first->Owner()) || IsLeaving(second->Owner())) {
    // One of the pair went away on the way (the level took it, say): the other plays on.
    Release();
    engine::Destroy(*this);
    co_return;
  }
  // From here the merge goes through. With the references cleared, OnDestroy cannot return to play
  // an input that is about to be destroyed.
  first_.Reset();
  second_.Reset();
  AItem* result = Finish(*first, *second, mergePos);

  // The effect takes its template and parent from the first item, so it must be made before that
  // item is destroyed below.
  if (const engine::TemplateRef<>& fx = first->Vars().mergeFx) {
    engine::Instantiate(*fx.Shared(), result->GetTransform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        first->Owner().Parent());
  }
  for (BlinkFxMaterial* blink : result->Owner().GetComponentsInChildren<BlinkFxMaterial>(false)) {
    if (blink->IsActiveAndEnabled()) {
      blink->Trigger();
      break;
    }
  }
  // The result may be one of the inputs, which then survives. If it is the first item, only the
  // second is destroyed; if it is a new object, both are.
  if (result != second) second->Owner().Destroy();
  if (result != first) first->Owner().Destroy();
  // Needed when the first item is the result: it lives on, and the finished sequence would
  // otherwise stay attached to it.
  engine::Destroy(*this);
}

AItem* MergeSequence::Finish(AItem& first, AItem& second, glm::vec3 mergePos) {
  using Tovik::Base::VectorExtensions::WithY;
  AItem* result = first.Merge(second);
  // Collecting comes before the completeness check below, so that the check takes the parts just
  // gained into account.
  result->CollectFrom(first, second);
  result->GetTransform().SetPosition(mergePos + glm::vec3(0.0f, 1.0f, 0.0f));

  // A finished result leaves here without a hop and without raising MergeEvent, so the last merge
  // of an item does not count towards a pack's goal.
  if (result->IsComplete() && !result->HasResult()) {
    ShowFinished(*result);
    return result;
  }
  // An input that is its own result goes back into play: it must move and be picked again.
  if (result == &first || result == &second) result->ReturnToPlay();
  if (engine::RigidBody* body = result->Body()) {
    // The sideways part points to the level centre and grows with the distance from it. With the
    // centre at the origin and a merge at x = 5, z = 0, the hop is (-2, 3.4, 0).
    const glm::vec3 hop = (kLevelCenter - WithY(mergePos, 0.0f)) * 0.4f + glm::vec3(0.0f, 3.4f, 0.0f);
    body->AddForce(hop, engine::ForceMode::VelocityChange);
    const float a = Tovik::Base::RandomHelper::SignedRange(1.2f, 4.5f);
    const float b = engine::Random::Range(1.2f, 4.5f);
    body->AddTorque({a, b, 1.0f}, engine::ForceMode::VelocityChange);
  }
  if (result->IsComposite()) CentralBus::Raise(PartSnapEvent{{}, result, result->GetTransform().Position()});
  CentralBus::Raise(MergeEvent{});
  return result;
}

void MergeSequence::ShowFinished(AItem& result) {
  // The finished items of the level are the result's siblings: the one still on display makes
  // room, and the new one takes the next number, so its shelf place is its own.
  int order = 0;
  if (engine::SceneObject* parent = result.Owner().Parent()) {
    for (const auto& sibling : parent->Children()) {
      AItem* item = sibling->GetComponent<AItem>();
      if (!item || item == &result || !item->IsFinished()) continue;
      // One more than the highest number in use: finished siblings numbered 0 and 1 give 2, and
      // with none the result gets 0.
      order = std::max(order, item->DisplayOrder() + 1);
      if (item->IsOnDisplay()) {
        item->LeaveDisplay(DisplayPlaces::ShelfPlace(item->DisplayOrder()), DisplayPlaces::kShelfScale, 0.0f,
                           DisplayPlaces::kShelfSeconds);
      }
    }
  }
  result.ShowAsFinished(order);
  result.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  // The callback runs later and holds a reference it can test, because the item may be gone by
  // then; in that case no event is raised.
  engine::Ref<AItem> shown = &result;
  engine::Sequence display = engine::Tweens::NewSequence();
  display.Append(engine::Tweens::Move(result.Owner(), DisplayPlaces::kDisplaySpot, kDisplayMoveSeconds));
  display.Append(engine::Tweens::Spin(result.Owner(), {0.0f, 1.0f, 0.0f}, 360.0f, kSpinSeconds)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(kSpinLoops, engine::LoopMode::Incremental));
  display.InsertCallback(kCompleteEventAt, [shown] {
    if (AItem* item = shown.Get()) CentralBus::Raise(ItemCompleteEvent{{}, item});
  });
}
