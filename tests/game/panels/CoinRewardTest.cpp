// The coins of a won level in the game scene: they fly from the finished item into the coin
// counter, which counts the real particle hits up to the reward, and the total is kept in the save
// file under its own key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/panels/CoinCounterPanel.h"
#include "game/panels/CoinReward.h"
#include "tests/game/level/LevelTestWorld.h"
#include "tests/game/panels/PlayThrough.h"

namespace {

class CoinRewards : public leveltest::LevelWorld {};

TEST_F(CoinRewards, TheCounterCountsTheCoinsThatHitItUpToTheRewardAndTheSaveKeepsTheTotal) {
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.StepSeconds(1.5);
  auto* panel = Tovik::Base::UiManager::Instance()->ShowOverlay<CoinCounterPanel>();
  ASSERT_NE(panel, nullptr) << "the counter shows from the level's start";
  CoinCounter* counter = panel->counter.Get();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->text->text, "0");
  const int reward = engine.GetWorld().FindComponents<CoinReward>().front()->coinsPerLevel;

  int arrived = 0;
  int lastTotal = 0;
  struct Coins {
    int* arrived;
    int* total;
    void On(CoinsEvent& e) {
      *arrived += e.amount;
      *total = e.total;
    }
  } listener{&arrived, &lastTotal};
  engine::Subscription heard1 = Tovik::Base::CentralBus::Subscribe<CoinsEvent>({&listener, &Coins::On}, 0);
  leveltest::BusRecorder bus;
  paneltest::PlayToTheEnd(engine, paneltest::LevelInPlay, [&] { return !bus.doneTimes.empty(); });
  ASSERT_EQ(bus.doneTimes.size(), 1u);
  EXPECT_EQ(SaveGameManager::Instance()->Coins(), reward) << "kept at once";
  int highest = 0;
  for (int frame = 0; frame < 6 * 60 && (arrived == 0 || counter->IsCounting()); ++frame) {
    engine.Step(1);
    if (counter->IsCounting()) highest = std::max(highest, counter->cachedCoins);
  }
  heard1.Cancel();
  EXPECT_FALSE(counter->IsCounting());
  EXPECT_GE(arrived, reward - 2) << "nearly every coin reaches the counter";
  EXPECT_EQ(highest, lastTotal) << "the count rises with the hits";
  EXPECT_GE(highest, reward - 2);
  EXPECT_EQ(counter->text->text, std::to_string(reward)) << "and ends on the total";
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();

  engine.GetWorld().SendAppQuit();  // a save point: the file is written
  std::ifstream in(dataFolder.Root() / SaveGameManager::kFileName);
  const nlohmann::json saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved["Coins"]["value"], reward);
  EXPECT_EQ(saved["SaveData100"], (nlohmann::json{{"__type", "SaveData100"}, {"value", {{"level", 2}}}}))
      << "the progress record stays as it was";
}

}  // namespace
