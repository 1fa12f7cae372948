/*
 * Guides the player through merging: on the tutorial level a hand acts out a merge until the first
 * one happens, and on any level a matching pair pulses after a spell without merges. Bus events
 * drive the state, while OnUpdate reads it each frame to start the hand and count the idle time.
 * Both hints take their items from MatchingPair.
 */
#include "game/panels/FirstSteps.h"

#include "base/bus/CentralBus.h"
#include "base/ui/UiManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/items/AItem.h"
#include "game/main/Main.h"
#include "game/panels/HandOverlay.h"
#include "game/settings/Variables.h"

using Tovik::Base::CentralBus;

void FirstSteps::Describe(engine::TypeBuilder<FirstSteps>& type) {
  type.Field("tutorialLevel", &FirstSteps::tutorialLevel);
  type.Field("idleSeconds", &FirstSteps::idleSeconds).Range(0.5f, 600.0f);
  type.Field("pulses", &FirstSteps::pulses).Range(1, 20);
}

void FirstSteps::OnEnable() {
  // A non-empty list means the handlers are already on the bus; subscribing again would run each
  // of them twice per event.
  if (!subscriptions_.empty()) return;
  subscriptions_.push_back(CentralBus::Subscribe<LevelStartEvent>({this, &FirstSteps::LevelStarted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<MergeEvent>({this, &FirstSteps::ItemsMerged}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<ItemCompleteEvent>({this, &FirstSteps::ItemCompleted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<LevelDoneEvent>({this, &FirstSteps::LevelDone}, 0));
}

void FirstSteps::OnDisable() { subscriptions_.clear(); }

std::pair<AItem*, AItem*> FirstSteps::MatchingPair() {
  engine::World* world = engine::World::Current();
  if (!world) return {nullptr, nullptr};
  std::vector<AItem*> items = world->FindComponents<AItem>();
  std::erase_if(items, [](const AItem* item) { return !item->IsInPlay(); });
  // Starting j at i + 1 tests each pair once and never an item against itself: three items give
  // 0-1, 0-2, 1-2. The first match wins.
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      if (AItem::CanBeMerged(*items[i], *items[j])) return {items[i], items[j]};
    }
  }
  return {nullptr, nullptr};
}

void FirstSteps::LevelStarted(LevelStartEvent& eventdata) {
  // Must run before handShown_ is set below, because StopHand clears that flag.
  StopHand();
  playing_ = true;
  idle_ = 0.0f;
  handShown_ = eventdata.level == tutorialLevel;
}

void FirstSteps::ItemsMerged(MergeEvent&) { Merged(); }
void FirstSteps::ItemCompleted(ItemCompleteEvent&) { Merged(); }

void FirstSteps::LevelDone(LevelDoneEvent&) {
  playing_ = false;
  StopHand();
}

void FirstSteps::Merged() {
  idle_ = 0.0f;
  if (handShown_) StopHand();
}

void FirstSteps::StopHand() {
  handShown_ = false;
  Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance();
  if (!ui) return;
  // The overlay is fetched by showing it, so the hide that follows is what leaves it off screen.
  if (auto* hand = ui->ShowOverlay<HandOverlay>()) hand->StopMove();
  ui->HideOverlay<HandOverlay>();
}

void FirstSteps::OnUpdate() {
  if (!playing_) return;
  // Leaving ui null when no hand is wanted skips the pair search below on such frames.
  Tovik::Base::UiManager* ui = handShown_ ? Tovik::Base::UiManager::Instance() : nullptr;
  const HandOverlay* shown = ui ? ui->GetOverlay<HandOverlay>() : nullptr;
  // Once the hand shows the move it goes on showing it until the first merge: no pair to find.
  if (ui && !(shown && shown->ShowsMove() && ui->IsOverlayActive<HandOverlay>())) {
    // The level's items take their first frame before the pair can be found; the hand waits.
    auto [first, second] = MatchingPair();
    if (first && second) {
      HandOverlay* hand = ui->ShowOverlay<HandOverlay>();
      if (hand && !hand->ShowsMove()) {
        const Main* main = Main::Instance();
        const bool drag =
            main && main->Variables() && main->Variables()->gameplay.merge == GameplayVars::Merge::DragNDrop;
        hand->ShowMove(first->Owner(), second->Owner(), drag);
      }
    }
  }
  idle_ += engine::Time::DeltaTime();
  if (idle_ < idleSeconds) return;
  // Reset before the search, so a board without a pair is searched again only after another full
  // idleSeconds, not every frame.
  idle_ = 0.0f;
  auto [first, second] = MatchingPair();
  if (!first || !second) return;
  first->Pulse(pulses);
  second->Pulse(pulses);
}
