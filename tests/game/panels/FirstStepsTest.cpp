// First steps in the game scene: the hand shows the first move of level 1 until the first merge,
// and on any level a matching pair pulses after 8 s without a merge.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/panels/FirstSteps.h"
#include "game/panels/HandOverlay.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

class FirstStepsInMain : public leveltest::LevelWorld {
 protected:
  /// Starts the game scene at this saved level.
  void Boot(int level) {
    std::ofstream(dataFolder.Root() / SaveGameManager::kFileName)
        << R"({"SaveData100": {"__type": "SaveData100", "value": {"level": )" << level << "}}}";
    ASSERT_TRUE(engine.LoadScene("Main"));
  }
  HandOverlay* Hand() {
    auto hands = engine.GetWorld().FindComponents<HandOverlay>(engine::FindMode::IncludeInactive);
    return hands.empty() ? nullptr : hands.front();
  }
  /// Items in play that pulse.
  std::vector<AItem*> Pulsing() {
    std::vector<AItem*> found;
    for (AItem* item : engine.GetWorld().FindComponents<AItem>()) {
      if (item->IsPulsing()) found.push_back(item);
    }
    return found;
  }
};

TEST_F(FirstStepsInMain, OnLevelOneTheHandShowsTheFirstMoveUntilTheFirstMerge) {
  Boot(1);
  engine.StepSeconds(2.0);  // the camera's move in, and the items come to rest
  HandOverlay* hand = Hand();
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(hand->Owner().ActiveInHierarchy());
  ASSERT_TRUE(hand->ShowsMove());
  auto [first, second] = FirstSteps::MatchingPair();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(AItem::CanBeMerged(*first, *second));

  // Over one move the hand visits both items' places on the screen and presses on each.
  const engine::Canvas* canvas = Tovik::Base::UiManager::Instance()->Canvas();
  const auto handOnScreen = [&] { return glm::vec2(hand->hand->GetTransform().Position()); };
  const glm::vec2 a{engine::Camera::Main()->WorldToScreenPoint(first->GetTransform().Position())};
  const glm::vec2 b{engine::Camera::Main()->WorldToScreenPoint(second->GetTransform().Position())};
  float nearestA = 1e9f, nearestB = 1e9f;
  int presses = 0;
  bool wasPressed = false;
  for (int frame = 0; frame < 150; ++frame) {
    engine.Step(1);
    nearestA = std::min(nearestA, glm::distance(handOnScreen(), a));
    nearestB = std::min(nearestB, glm::distance(handOnScreen(), b));
    const bool pressed = hand->hand->GetBool(HandOverlay::kPressedParameter);
    if (pressed && !wasPressed) ++presses;
    wasPressed = pressed;
  }
  ASSERT_NE(canvas, nullptr);
  EXPECT_LT(nearestA, 12.0f);
  EXPECT_LT(nearestB, 12.0f);
  EXPECT_GE(presses, 2) << "a tap on each";

  ASSERT_TRUE(first->StartMerge(*second));
  engine.StepSeconds(0.5);
  EXPECT_FALSE(hand->ShowsMove());
  EXPECT_FALSE(hand->Owner().ActiveSelf()) << "gone after the first merge";
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(FirstStepsInMain, AfterEightSecondsWithoutAMergeAMatchingPairPulses) {
  Boot(2);
  engine.StepSeconds(0.5);
  HandOverlay* hand = Hand();
  EXPECT_TRUE(!hand || !hand->ShowsMove()) << "no hand after the first level";
  engine.StepSeconds(7.0);
  EXPECT_TRUE(Pulsing().empty()) << "not before 8 s";
  engine.StepSeconds(0.7);
  const std::vector<AItem*> pulsing = Pulsing();
  ASSERT_EQ(pulsing.size(), 2u);
  EXPECT_TRUE(AItem::CanBeMerged(*pulsing[0], *pulsing[1]));
  engine.StepSeconds(2.0);
  EXPECT_TRUE(Pulsing().empty()) << "a hint of a few glows";

  // A merge starts the count again.
  auto [first, second] = FirstSteps::MatchingPair();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->StartMerge(*second));
  engine.StepSeconds(7.0);
  EXPECT_TRUE(Pulsing().empty());
  engine.StepSeconds(1.5);
  EXPECT_EQ(Pulsing().size(), 2u);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
