// Playing the game's levels: level 1 of the Main scene through scripted taps on the real road
// (fingers, ray casts, selection, merges, the bus, the level, the mode and the panels), and every
// level template played to its end by merging pairs, so that its goals can really be reached.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/items/ItemComplex.h"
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
  /// The first item of a given kind among the loose ones ("Bicycle" finds a fresh composite).
  AItem* LooseNamed(const std::string& name) {
    for (AItem* item : Loose()) {
      if (item->Owner().Name().rfind(name, 0) == 0) return item;
    }
    return nullptr;
  }
};

TEST_F(LevelPlay, LevelOneOfTheMainScenePlaysToItsEndThroughTapsAndTheNextButtonSetsUpLevelTwo) {
  leveltest::BusRecorder bus;
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.Step();
  ASSERT_NE(CurrentLevel(), nullptr);
  ASSERT_EQ(CurrentLevel()->Owner().Name(), "Level 1");
  engine.StepSeconds(0.5);  // the parts settle on the floor

  const char* taps[][2] = {{"Frame", "Front Wheel"}, {"Bicycle", "Back Wheel"}, {"Bicycle", "Seat"}};
  for (const auto& pair : taps) {
    SCOPED_TRACE(std::string(pair[0]) + " + " + pair[1]);
    AItem* first = LooseNamed(pair[0]);
    AItem* second = LooseNamed(pair[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    TapOn(*first);
    TapOn(*second);
    EXPECT_TRUE(first->IsMerging()) << "the second tap starts the merge";
    engine.StepSeconds(2.0);  // the merge, the result's hop and the next pack's goal
  }

  // Two packs of one merge each; past them nothing is left to count, a goal met at once.
  EXPECT_EQ(bus.progress, (std::vector<float>{1.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(CurrentLevel()->PackIndex(), 2);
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

TEST_F(LevelPlay, EveryLevelTemplateCanBePlayedPastItsPacksToItsEnd) {
  leveltest::BusRecorder bus;
  LoadGame();
  engine.Step();
  for (const char* name : {"Level 1", "Level 2", "Level 3"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(CurrentLevel()->Owner().Name(), name);
    const std::size_t packs = CurrentLevel()->packs.size();
    const std::size_t donesBefore = bus.doneTimes.size();
    engine.StepSeconds(0.5);
    // Merge the first two loose items that can merge, until the level is done.
    for (int merges = 0; merges < 20 && bus.doneTimes.size() == donesBefore; ++merges) {
      std::vector<AItem*> loose = Loose();
      AItem* a = nullptr;
      AItem* b = nullptr;
      for (std::size_t i = 0; i < loose.size() && !a; ++i) {
        for (std::size_t j = i + 1; j < loose.size() && !a; ++j) {
          if (AItem::CanBeMerged(*loose[i], *loose[j])) {
            a = loose[i];
            b = loose[j];
          }
        }
      }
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
  EXPECT_EQ(CurrentLevel()->Owner().Name(), "Level 1") << "after the last template the first comes again";
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
