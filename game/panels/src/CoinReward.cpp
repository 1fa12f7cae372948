/*
 * Turns three bus events into one payout per level. LevelStarted clears finished_ and rewarded_,
 * ItemCompleted records where the coins will start, and LevelDone saves the coins and starts
 * FlyCoins. The routine only shows what is already saved.
 */
#include "game/panels/CoinReward.h"

#include "base/bus/CentralBus.h"
#include "base/ui/UiManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/items/AItem.h"
#include "game/panels/CoinCounterPanel.h"
#include "game/save/SaveGameManager.h"

using Tovik::Base::CentralBus;

void CoinReward::Describe(engine::TypeBuilder<CoinReward>& type) {
  type.Field("coinsPerLevel", &CoinReward::coinsPerLevel).Range(0, 1000000);
  type.Field("rewardDelay", &CoinReward::rewardDelay).Range(0.0f, 10.0f);
}

void CoinReward::OnEnable() {
  // Enabling again while still subscribed must not add a second set, or each event would be
  // handled twice.
  if (!subscriptions_.empty()) return;
  subscriptions_.push_back(CentralBus::Subscribe<LevelStartEvent>({this, &CoinReward::LevelStarted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<ItemCompleteEvent>({this, &CoinReward::ItemCompleted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<LevelDoneEvent>({this, &CoinReward::LevelDone}, 0));
}

void CoinReward::OnDisable() { subscriptions_.clear(); }

CoinCounterPanel* CoinReward::ShowCounter() {
  Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance();
  return ui ? ui->ShowOverlay<CoinCounterPanel>() : nullptr;
}

void CoinReward::LevelStarted(LevelStartEvent&) {
  finished_.Reset();
  rewarded_ = false;
  CoinCounterPanel* panel = ShowCounter();
  if (!panel) return;
  if (auto* canvas = panel->Owner().GetComponent<engine::Canvas>())
    canvas->worldCamera = engine::Camera::Main();
  if (const SaveGameManager* save = SaveGameManager::Instance()) panel->SetCount(save->Coins());
}

void CoinReward::ItemCompleted(ItemCompleteEvent& eventdata) { finished_ = eventdata.item; }

void CoinReward::LevelDone(LevelDoneEvent&) {
  SaveGameManager* save = SaveGameManager::Instance();
  // A level pays once, however often it is reported done.
  if (!save || rewarded_) return;
  rewarded_ = true;
  // Added before the total is read, so the flight ends on a number that includes this reward: 120
  // saved and 10 earned gives 130.
  save->AddCoins(coinsPerLevel);
  StartRoutine(FlyCoins(save->Coins()));
}

engine::Routine CoinReward::FlyCoins(int total) {
  co_await engine::WaitSeconds(rewardDelay);
  // The panel and the item are looked up after the wait, since either may have gone during it.
  CoinCounterPanel* panel = ShowCounter();
  if (!panel) co_return;
  const AItem* item = finished_.Get();
  panel->RewardCoins(item ? item->GetTransform().Position() : glm::vec3(0.0f), coinsPerLevel, total);
}
