// Cancelling the touches: whatever takes the screen over from the scene (a pause menu, a dialog,
// the app going away) ends every touch that is down. Each selection ends at once as cancelled,
// and the fingers select and tap nothing more until they are lifted; new touches work as ever.
#include <gtest/gtest.h>

#include <functional>

#include "TouchScene.h"

namespace touchtest {
namespace {

using Log = std::vector<std::string>;

class CancelledTouches : public TouchScene {
 protected:
  CancelledTouches() {
    tap = recorder->Owner().AddComponent<engine::FingerTap>();  // takes every tap: none required
    recorder->Watch(*tap);
    held = Item("Held", {-2.0f, 0.0f, 0.0f});
    other = Item("Other", {2.0f, 0.0f, 0.0f});
    recorder->Watch(*held);
    recorder->Watch(*other);
  }

  /// Runs `action` in the next frame's UiInput stage: where a button press opens a panel, after
  /// the input state took the frame's events and before the touch package reads them.
  void AtNextUiStage(std::function<void()> action) {
    engine::World& world = engine.GetWorld();
    auto token = std::make_shared<int>(0);
    *token = world.AddStageHook(engine::FrameStage::UiInput, [&world, token, action = std::move(action)] {
      world.RemoveStageHook(*token);
      action();
    });
  }

  engine::FingerTap* tap = nullptr;
  engine::SelectableByFinger* held = nullptr;
  engine::SelectableByFinger* other = nullptr;
};

TEST_F(CancelledTouches, AHeldFingerLosesItsSelectionAtOnceAndItsQuickLiftIsNoTap) {
  std::int64_t id = 1;
  struct Case {
    const char* name;
    std::function<void()> cancel;  // runs between frames while the finger is held
  };
  const Case cases[] = {
      {"cancelled between frames", [this] { GetTouch().CancelTouches(); }},
      {"cancelled in the UI stage",
       [this] {
         AtNextUiStage([this] { GetTouch().CancelTouches(); });
         engine.Step();
       }},
      {"the app goes to the background",
       [this] {
         engine.GetWorld().SendAppPause(true);
         engine.GetWorld().SendAppPause(false);
       }},
      {"the system takes the touch away",
       [this, &id] {
         Script().At(0, engine::InputEvent::FingerCancel(id, ScreenOf(held->Owner())));
         engine.Step();
       }},
      {"the window loses focus",
       [this] {
         Script().At(0, engine::InputEvent::FocusLost());
         engine.Step();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->log.clear();
    recorder->taps.clear();
    Script().FingerDown(id, ScreenOf(held->Owner()));
    engine.Step(2);
    ASSERT_TRUE(held->IsSelected());
    c.cancel();
    EXPECT_FALSE(held->IsSelected());
    EXPECT_EQ(recorder->log, (Log{"select Held 0", "deselect Held 0 cancelled"}));
    if (!GetTouch().Fingers().empty()) {
      EXPECT_TRUE(GetTouch().Fingers()[0].cancelled);
      EXPECT_FALSE(GetTouch().MayStillTap(GetTouch().Fingers()[0]));
    }
    // Lifted within the tap time: no tap, and nothing more is heard of the touch.
    Script().FingerUp(id, ScreenOf(held->Owner()));
    engine.Step(2);
    EXPECT_EQ(recorder->log, (Log{"select Held 0", "deselect Held 0 cancelled"}));
    EXPECT_TRUE(recorder->taps.empty());
    ++id;
  }
  EXPECT_EQ(engine.Errors(), std::vector<std::string>{});
}

TEST_F(CancelledTouches, ACancelledFingerSelectsNothingUntilItIsLiftedWhileNewFingersWorkAsEver) {
  // A finger that went down on nothing is cancelled too, and it comes down no more on anything.
  Script().FingerDown(1, kEmptyScreen);
  engine.Step();
  GetTouch().CancelTouches();
  Script().FingerMove(1, ScreenOf(other->Owner()));
  engine.Step();
  EXPECT_FALSE(other->IsSelected());
  ASSERT_EQ(GetTouch().Fingers().size(), 1u);
  EXPECT_FALSE(GetTouch().Select(GetTouch().Fingers()[0], *other)) << "nor can code select with it";

  // A second finger that goes down after the cancel is a touch like any other, tap included.
  Script().Tap(ScreenOf(other->Owner()), 1);
  engine.Step(2);
  EXPECT_EQ(recorder->log, (Log{"select Other 1", "tap 1 on Other", "deselect Other 1"}));
  ASSERT_FALSE(GetTouch().Fingers().empty());
  EXPECT_TRUE(GetTouch().Fingers()[0].cancelled) << "the first is still down, and still cancelled";

  // Lifted, the first finger's index goes to a fresh touch, which is not cancelled.
  Script().FingerUp(1, ScreenOf(other->Owner()));
  engine.Step(2);
  recorder->log.clear();
  Script().Tap(ScreenOf(held->Owner()), 1);
  engine.Step(2);
  EXPECT_EQ(recorder->log, (Log{"select Held 0", "tap 0 on Held", "deselect Held 0"}));
}

TEST_F(CancelledTouches, AFingerThatWentDownInTheFrameOfTheCancelBeforeTouchReadItIsCancelled) {
  // A finger goes down on an item in the frame in which a button press cancels the touches.
  Script().FingerDown(1, ScreenOf(held->Owner()));
  AtNextUiStage([this] { GetTouch().CancelTouches(); });
  engine.Step();
  EXPECT_FALSE(held->IsSelected());
  ASSERT_EQ(GetTouch().Fingers().size(), 1u);
  EXPECT_TRUE(GetTouch().Fingers()[0].cancelled);
  Script().FingerUp(1, ScreenOf(held->Owner()));
  engine.Step();
  EXPECT_EQ(recorder->log, Log{});
  EXPECT_TRUE(recorder->taps.empty());
}

/// Cancels the touches when it hears a tap, as a button opening a dialog would.
class CancelOnTap : public engine::Component {
  M3D_TYPE(CancelOnTap, engine::Component)

 public:
  void OnTap(const engine::Finger&) { engine::Touch::Current()->CancelTouches(); }
};

TEST_F(CancelledTouches, ACancelFromATapListenerEndsTheRestOfThatFramesTouchesToo) {
  // Finger 0 holds one item; in one frame finger 1 taps the other, whose listener cancels.
  auto* canceller = recorder->Owner().AddComponent<CancelOnTap>();
  engine::FingerTap* cancelling = other->Owner().AddComponent<engine::FingerTap>();
  cancelling->requiredSelectable = other;
  cancelling->onFingerTap.AddListener(canceller, &CancelOnTap::OnTap);
  Script().FingerDown(1, ScreenOf(held->Owner()));
  engine.Step(2);
  Script().FingerDown(2, ScreenOf(other->Owner()));
  Script().FingerUp(2, ScreenOf(other->Owner()));
  engine.Step();
  // The recorder's tap component was enabled first and hears the tap first; the other is cut off.
  EXPECT_EQ(recorder->log, (Log{"select Held 0", "select Other 1", "tap 1 on Other",
                                "deselect Held 0 cancelled", "deselect Other 1 cancelled"}));
  Script().FingerUp(1, ScreenOf(held->Owner()));
  engine.Step();
  EXPECT_EQ(recorder->log.size(), 5u);
}

}  // namespace
}  // namespace touchtest
