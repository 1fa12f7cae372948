// Fingers that go down on the user interface belong to it: the touch package asks the world's
// ScreenUi (here a stand-in that calls the left half of the screen UI) and leaves those fingers
// alone for their whole touch.
#include <gtest/gtest.h>

#include "TouchScene.h"
#include "engine/core/ScreenUi.h"

namespace touchtest {
namespace {

using Log = std::vector<std::string>;

/// The UI covers the screen left of x = 270 (the middle of a 540 pixel wide screen).
class LeftHalfUi : public engine::ScreenUiQuery {
 public:
  bool IsUiAt(glm::vec2 screen) const override { return screen.x < 270.0f; }
};

class FingerOnUi : public TouchScene {
 protected:
  FingerOnUi() {
    engine.GetWorld().Service<engine::ScreenUi>().SetQuery(&ui);
    tap = recorder->Owner().AddComponent<engine::FingerTap>();  // takes every tap: none required
    recorder->Watch(*tap);
  }
  ~FingerOnUi() override {
    if (auto* screenUi = engine.GetWorld().FindService<engine::ScreenUi>()) screenUi->Withdraw(&ui);
  }

  LeftHalfUi ui;
  engine::FingerTap* tap = nullptr;
};

TEST_F(FingerOnUi, AFingerThatGoesDownOnTheUiSelectsAndTapsNothingWhereverItGoes) {
  // Under the UI (left) and beside it (right), an item each.
  engine::SelectableByFinger* under = Item("Under", {-2.0f, 0.0f, 0.0f});
  engine::SelectableByFinger* beside = Item("Beside", {2.0f, 0.0f, 0.0f});
  recorder->Watch(*under);
  recorder->Watch(*beside);
  const glm::vec2 onUi = ScreenOf(under->Owner());
  const glm::vec2 onBoard = ScreenOf(beside->Owner());
  ASSERT_LT(onUi.x, 270.0f);
  ASSERT_GT(onBoard.x, 270.0f);

  struct Case {
    const char* name;
    glm::vec2 down;
    glm::vec2 up;
    int holdFrames;
    Log heard;
  };
  const Case cases[] = {
      {"a tap on the UI over an item", onUi, onUi, 2, {}},
      {"a press on the UI dragged onto the board", onUi, onBoard, 30, {}},
      {"a tap on the board",
       onBoard,
       onBoard,
       2,
       {"select Beside 0", "tap 0 on Beside", "deselect Beside 0"}},
      {"a press on the board dragged over the UI keeps its item",
       onBoard,
       onUi,
       30,
       {"select Beside 0", "deselect Beside 0"}},
  };
  std::int64_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->log.clear();
    recorder->taps.clear();
    Script().FingerDown(id, c.down);
    engine.Step();
    ASSERT_EQ(GetTouch().Fingers().size(), 1u);
    EXPECT_EQ(GetTouch().Fingers()[0].onUi, c.down.x < 270.0f);
    for (int f = 1; f <= c.holdFrames; ++f) {
      Script().FingerMove(id,
                          glm::mix(c.down, c.up, static_cast<float>(f) / static_cast<float>(c.holdFrames)));
      engine.Step();
    }
    EXPECT_EQ(GetTouch().Fingers()[0].onUi, c.down.x < 270.0f) << "the owner holds for the whole touch";
    Script().FingerUp(id, c.up);
    engine.Step();
    EXPECT_EQ(recorder->log, c.heard);
    ++id;
  }
  EXPECT_EQ(engine.Errors(), std::vector<std::string>{});
}

TEST_F(FingerOnUi, CodeCannotSelectWithAFingerOfTheUi) {
  engine::SelectableByFinger* item = Item("Item", {2.0f, 0.0f, 0.0f});
  Script().FingerDown(1, {100.0f, 480.0f});
  engine.Step();
  ASSERT_EQ(GetTouch().Fingers().size(), 1u);
  EXPECT_FALSE(GetTouch().Select(GetTouch().Fingers()[0], *item));
  EXPECT_FALSE(item->IsSelected());
}

TEST_F(FingerOnUi, TheUiTakesOnlyFingersThatGoDownOnItAndAWithdrawnAnswerTakesNone) {
  engine::SelectableByFinger* item = Item("Item", {-2.0f, 0.0f, 0.0f});
  recorder->Watch(*item);
  // A second finger on the board works while the first is held on the UI.
  engine::SelectableByFinger* other = Item("Other", {2.0f, 0.0f, 0.0f});
  recorder->Watch(*other);
  Script().FingerDown(1, ScreenOf(item->Owner()));
  engine.Step();
  Script().FingerDown(2, ScreenOf(other->Owner()));
  engine.Step();
  EXPECT_EQ(recorder->log, (Log{"select Other 1"}));
  Script().FingerUp(1, ScreenOf(item->Owner()));
  Script().FingerUp(2, ScreenOf(other->Owner()));
  engine.Step();

  // Without an answer (a world without UI) no point is UI.
  recorder->log.clear();
  engine.GetWorld().Service<engine::ScreenUi>().Withdraw(&ui);
  Script().FingerDown(3, ScreenOf(item->Owner()));
  engine.Step();
  EXPECT_EQ(recorder->log, (Log{"select Item 0"}));
}

}  // namespace
}  // namespace touchtest
