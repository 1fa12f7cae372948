// Playing the game's levels: level 1 of the Main scene through scripted taps on the real road
// (fingers, ray casts, selection, merges, the bus, the level, the mode and the panels), and the
// first level templates played to their end by merging pairs, so that their goals can really be
// reached (the bot plays every level in the app's autoplay tests).
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/items/ItemComplex.h"
#include "game/level/LevelChecker.h"
#include "game/panels/GameDonePanel.h"
#include "game/panels/IngamePanel.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

using Tovik::Base::UiManager;

class LevelPlay : public leveltest::LevelWorld {
 protected:
  /// The level's items that are not on show or on their way out (finished items are frozen).
  std::vector<AItem*> Loose() {
    std::vector<AItem*> loose;
    for (AItem* item : CurrentLevel()->ItemsInPlay()) {
      if (!item->IsMerging() && !(item->IsComplete() && !item->HasResult())) loose.push_back(item);
    }
    return loose;
  }
  /// The first pair of loose items whose merge (the first running it) leaves a level that can
  /// still end; nulls when there is none.
  std::pair<AItem*, AItem*> NextPair() {
    const std::vector<AItem*> loose = Loose();
    std::vector<const AItem*> live;
    for (const AItem* item : CurrentLevel()->ItemsInPlay())
      if (!item->IsFinished()) live.push_back(item);
    for (std::size_t i = 0; i < loose.size(); ++i) {
      for (std::size_t j = i + 1; j < loose.size(); ++j) {
        if (!AItem::CanBeMerged(*loose[i], *loose[j])) continue;
        if (LevelChecker::CanFinishAfter(live, *loose[i], *loose[j])) return {loose[i], loose[j]};
        if (LevelChecker::CanFinishAfter(live, *loose[j], *loose[i])) return {loose[j], loose[i]};
      }
    }
    return {nullptr, nullptr};
  }
};

TEST_F(LevelPlay, LevelOneOfTheMainScenePlaysToItsEndThroughTapsAndTheNextButtonSetsUpLevelTwo) {
  leveltest::BusRecorder bus;
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.Step();
  ASSERT_NE(CurrentLevel(), nullptr);
  ASSERT_EQ(CurrentLevel()->Owner().Name(), "Level 1");
  engine.StepSeconds(2.0);  // the parts drop into the tray and settle

  // A bicycle from four bolts, a frame and a seat: two taps per merge, five merges.
  for (int merges = 0; merges < 5; ++merges) {
    SCOPED_TRACE("merge " + std::to_string(merges + 1));
    auto [first, second] = NextPair();
    ASSERT_NE(first, nullptr) << "nothing left to merge";
    TapOn(*first);
    TapOn(*second);
    EXPECT_TRUE(first->IsMerging()) << "the second tap starts the merge";
    engine.StepSeconds(2.0);  // the merge, the result's hop and the next pack's goal
  }

  // One pack of four counted merges; the fifth finishes the bicycle and counts towards nothing.
  ASSERT_GE(bus.progress.size(), 4u);
  EXPECT_EQ(std::vector<float>(bus.progress.begin(), bus.progress.begin() + 4),
            (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(CurrentLevel()->PackIndex(), 1);
  ASSERT_EQ(bus.doneTimes.size(), 1u) << "the finished bicycle is the only item left";
  EXPECT_NE(engine.GetWorld().FindObject("Confetti"), nullptr);
  EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);

  GameDonePanel* done = nullptr;
  ASSERT_TRUE(UiManager::Instance()->TryGetCurrentPanel(done));
  ASSERT_NE(done->nextButton.Get(), nullptr);
  TapOnUi(done->nextButton->Owner());
  EXPECT_EQ(CurrentLevel()->Owner().Name(), "Level 2");
  IngamePanel* ingame = nullptr;
  EXPECT_TRUE(UiManager::Instance()->TryGetCurrentPanel(ingame));
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(LevelPlay, TheFirstLevelsCanBePlayedPastTheirPacksToTheirEnd) {
  leveltest::BusRecorder bus;
  LoadGame();
  engine.Step();
  for (const char* name : {"Level 1", "Level 2", "Level 3"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(CurrentLevel()->Owner().Name(), name);
    const std::size_t packs = CurrentLevel()->packs.size();
    const std::size_t donesBefore = bus.doneTimes.size();
    engine.StepSeconds(1.0);
    // Merge pairs that keep the level winnable, until the level is done.
    for (int merges = 0; merges < 20 && bus.doneTimes.size() == donesBefore; ++merges) {
      auto [a, b] = NextPair();
      ASSERT_NE(a, nullptr) << "stuck: nothing left to merge";
      ASSERT_TRUE(a->StartMerge(*b));
      engine.StepSeconds(1.8);
    }
    ASSERT_EQ(bus.doneTimes.size(), donesBefore + 1);
    EXPECT_GE(static_cast<std::size_t>(CurrentLevel()->PackIndex()), packs)
        << "every pack's goal was reached";
    engine.StepSeconds(1.0);
    Tovik::Base::CentralBus::Raise(NextLevelEvent{});
    engine.Step();
  }
  EXPECT_EQ(CurrentLevel()->Owner().Name(), "Level 4");
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
