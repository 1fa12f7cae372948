// A button drawn over an item takes the touches on it: scripted fingers on the button click it and
// pick nothing behind it, in both merge modes, while fingers on the board still pick items.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTypes.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

using itemtest::Placed;
using Merge = GameplayVars::Merge;

class ClickCounter : public engine::Component {
  M3D_TYPE(ClickCounter, engine::Component)
 public:
  void OnClick() { ++clicks; }
  int clicks = 0;
};

class ItemBehindUi : public itemtest::ItemWorld {
 protected:
  ItemBehindUi() {
    engine::RegisterUiTypes();
    engine::Screen::SetSize(540, 960);
  }

  /// A pixel-sized overlay canvas with a 90 x 90 pixel button centred on a screen point.
  engine::Button* ButtonAt(glm::vec2 screen) {
    auto* canvas = engine.Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    engine::SceneObject* object = engine.Create("Button", &canvas->Owner());
    auto* rect = object->AddComponent<engine::UiRect>();
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->pivot = glm::vec2(0.5f);
    rect->anchoredPosition = screen;
    rect->size = {90.0f, 90.0f};
    object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.AddListener(counter, &ClickCounter::OnClick);
    return button;
  }

  ClickCounter* counter = nullptr;
};

TEST_F(ItemBehindUi, FingersOnAButtonClickItAndPickNothingBehindItWhileTheBoardStillPicks) {
  struct Case {
    const char* name;
    Merge mode;
    bool fromButton;   // the finger goes down on the button (over A), else on B
    bool dragToOther;  // held and slid onto the other item, else a quick tap
    int clicks;
    std::vector<std::string> picks;
  };
  const Case cases[] = {
      {"tap mode: a tap on the button", Merge::Tap, true, false, 1, {}},
      {"tap mode: a press on the button slid onto B", Merge::Tap, true, true, 0, {}},
      {"tap mode: a tap on B beside the button", Merge::Tap, false, false, 0, {"pick B"}},
      {"drag mode: a tap on the button", Merge::DragNDrop, true, false, 1, {}},
      {"drag mode: a drag from the button onto B", Merge::DragNDrop, true, true, 0, {}},
      {"drag mode: a drag from B onto A under the button",
       Merge::DragNDrop,
       false,
       true,
       0,
       {"pick B", "wrong B A", "drop B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A ball and a box: no pair, so a drop of one on the other merges nothing.
    Load({{"A", "items/ball.json", {-1.2f, 0.5f, 0.5f}}, {"B", "items/parts/seat.json", {1.2f, 0.1f, 0.5f}}},
         c.mode);
    AItem* a = Find("A");
    AItem* b = Find("B");
    ASSERT_TRUE(a && b);
    counter = engine.Create("Counter")->AddComponent<ClickCounter>();
    ButtonAt(ScreenOf(*a));
    engine.Step();
    itemtest::PickLog picks;

    const glm::vec2 from = c.fromButton ? ScreenOf(*a) : ScreenOf(*b);
    const glm::vec2 to = c.fromButton ? ScreenOf(*b) : ScreenOf(*a);
    constexpr std::int64_t kFinger = 4;
    Input().FingerDown(kFinger, from);
    if (c.dragToOther) {
      engine.StepSeconds(0.3);
      for (int i = 1; i <= 10; ++i) {
        Input().FingerMove(kFinger, glm::mix(from, to, static_cast<float>(i) / 10.0f));
        engine.Step();
      }
      engine.StepSeconds(0.2);
      EXPECT_EQ(a->IsDragged(), false);
      EXPECT_EQ(b->IsDragged(), !c.fromButton) << "only a finger that started on the board drags";
    } else {
      engine.Step(2);
    }
    Input().FingerUp(kFinger, c.dragToOther ? to : from);
    engine.Step(3);

    EXPECT_EQ(counter->clicks, c.clicks);
    EXPECT_EQ(picks.log, c.picks);
    EXPECT_FALSE(a->IsSelected()) << "the item under the button";
    EXPECT_EQ(b->IsSelected(), c.mode == Merge::Tap && !c.fromButton && !c.dragToOther);
    EXPECT_EQ(Items().size(), 2u) << "nothing merged";
    for (const std::string& e : engine.Errors()) ADD_FAILURE() << e;
  }
}

}  // namespace
