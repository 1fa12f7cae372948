// The Workbench scene: the item templates in play, merged in both modes through the input road.
#include <gtest/gtest.h>

#include "tests/game/items/ItemTestWorld.h"

namespace {

// Runs the shipped Workbench scene end to end: touches go in through the input system, and the
// outcome is read from the event log, the item count and the kinds present. The merge mode is set
// before the scene loads, and a second of settling follows before any touch.
class Workbench : public itemtest::ItemWorld {
 protected:
  void LoadWorkbench(GameplayVars::Merge mode) {
    Vars().gameplay.merge = mode;
    ASSERT_TRUE(engine.LoadScene("Workbench"));
    engine.StepSeconds(1.0);
    ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
    ASSERT_EQ(Items().size(), 13u);
  }
  /// How many items in play are of the kind in `kindFile`.
  int CountOf(const std::string& kindFile) {
    // Kinds are compared by pointer, which relies on the asset cache handing out the same object
    // the items hold.
    const auto kind = engine.GetAssets().Load<ItemData>(kindFile);
    int count = 0;
    for (AItem* item : Items()) count += item->Data() == kind;
    return count;
  }
};

TEST_F(Workbench, TwoBoltsTappedOneAfterTheOtherBecomeAWheel) {
  LoadWorkbench(GameplayVars::Merge::Tap);
  itemtest::EventLog events;
  TapOn(*Find("Bolt A"));
  TapOn(*Find("Bolt B"));
  engine.StepSeconds(1.5);
  EXPECT_EQ(events.mergeTimes.size(), 1u);
  // 13 items, less two inputs, plus one result.
  EXPECT_EQ(Items().size(), 12u);
  EXPECT_EQ(CountOf("items/kinds/wheel.json"), 2) << "the workbench had one wheel already";
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(Workbench, ABrickDroppedOnTheOtherBecomesTheWalls) {
  LoadWorkbench(GameplayVars::Merge::DragNDrop);
  itemtest::EventLog events;
  AItem* a = Find("Brick A");
  const glm::vec3 over = Find("Brick B")->GetTransform().Position();
  const glm::vec2 from = ScreenOf(*a);
  // Aims at the floor point below Brick B.
  const glm::vec2 to = ScreenOf(glm::vec3(over.x, 0.0f, over.z));
  Input().FingerDown(9, from);
  engine.Step(2);
  // One frame per move, so the drag is seen as motion; the tenth move lands exactly on the target.
  for (int i = 1; i <= 10; ++i) {
    Input().FingerMove(9, from + (to - from) * (static_cast<float>(i) / 10.0f));
    engine.Step(1);
  }
  engine.Step(5);
  Input().FingerUp(9, to);
  engine.StepSeconds(1.5);
  EXPECT_EQ(events.mergeTimes.size(), 1u);
  EXPECT_EQ(Items().size(), 12u);
  EXPECT_EQ(CountOf("items/kinds/walls.json"), 1);
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
