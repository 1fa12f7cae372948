// CoinReward: the coins a player earns for a level, flown from the finished item into the coin
// counter and kept in the save game.
//
// It sits in the game scene and listens to the bus. On LevelStartEvent it shows the coin counter
// (the CoinCounterPanel overlay), hands its camera-space canvas the level's camera (the main
// camera), so that the counter stands in front of that camera where the coins can reach it, and
// shows the player's total (SaveGameManager::Coins). It remembers the last finished item
// (ItemCompleteEvent); on LevelDoneEvent it adds `coinsPerLevel` to the saved total at once (a
// player who leaves during the flight keeps them) and, `rewardDelay` seconds later (when the
// camera has settled on the finished item), lets the coins fly from that item into the counter,
// which counts them up as they hit and ends on the saved total. A level pays once. Without a finished item
// the coins fly from the middle of the screen's level view (the world origin). Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/eventbus/Subscription.h"
#include "game/events/GameEvents.h"

class AItem;
class CoinCounterPanel;

class CoinReward : public engine::Component {
  M3D_TYPE(CoinReward, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<CoinReward>& type);

  int coinsPerLevel = 10;
  float rewardDelay = 1.3f;  // seconds after the level is done

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void LevelStarted(LevelStartEvent& eventdata);
  void ItemCompleted(ItemCompleteEvent& eventdata);
  void LevelDone(LevelDoneEvent& eventdata);
  engine::Routine FlyCoins(int total);
  static CoinCounterPanel* ShowCounter();

  engine::Ref<AItem> finished_;
  bool rewarded_ = false;  // the level in play has paid its coins
  std::vector<engine::Subscription> subscriptions_;
};
