/*
 * Taps the buttons of the game-done and game-over panels and counts what comes out, both as events
 * on the bus and as calls to listeners added directly to a button. Each test boots a UI scene,
 * shows panels through the UiManager and sends input through the simulated touch and pointer
 * devices. Further tests cover a panel's effect on a finger that holds an object, panels built
 * without their buttons, and showing the main, game-over, game-done and in-game panels one after
 * another.
 */
#include <gtest/gtest.h>

#include "engine/touch/SelectableByFinger.h"
#include "engine/touch/Touch.h"
#include "game/panels/GameDonePanel.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/IngamePanel.h"
#include "game/panels/MainPanel.h"
#include "tests/game/panels/PanelWorld.h"

namespace {

class GameDoneButtons : public paneltest::PanelWorld {};

TEST_F(GameDoneButtons, EachTapOnTheNextButtonRaisesOneNextLevelEvent) {
  Tovik::Base::UiManager& ui = Boot();
  paneltest::EventCounter<NextLevelEvent> next;
  GameDonePanel* done = ui.ShowPanel<GameDonePanel>();
  ASSERT_NE(done, nullptr);
  ASSERT_NE(done->nextButton.Get(), nullptr);

  TapOn(done->nextButton->Owner());
  EXPECT_EQ(next.count, 1);
  // No guard against repeated taps.
  TapOn(done->nextButton->Owner());
  EXPECT_EQ(next.count, 2);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(GameDoneButtons, ShowingThePanelAgainStillRaisesOneEventPerTap) {
  Tovik::Base::UiManager& ui = Boot();
  paneltest::EventCounter<NextLevelEvent> next;
  // Three rounds of hiding and showing the panel: if each showing added another subscription to
  // the button, the single tap below would count 3 instead of 1.
  for (int level = 0; level < 3; ++level) {
    ui.ShowPanel<IngamePanel>();
    ui.ShowPanel<GameDonePanel>();
  }
  engine.Step();
  TapOn(ui.GetCurrentPanelAs<GameDonePanel>()->nextButton->Owner());
  EXPECT_EQ(next.count, 1);
}

TEST_F(GameDoneButtons, ATapBesideTheButtonOrOnAHiddenPanelRaisesNothing) {
  Tovik::Base::UiManager& ui = Boot();
  paneltest::EventCounter<NextLevelEvent> next;
  GameDonePanel* done = ui.ShowPanel<GameDonePanel>();
  engine.Step();
  // A point near the screen's corner, away from the button, so the tap reaches the panel's
  // surroundings.
  Input().Tap({20, 20}, 1);
  engine.Step(3);
  EXPECT_EQ(next.count, 0);

  ui.ShowPanel<IngamePanel>();
  engine.Step();
  // The hidden panel still exists, so its button can be aimed at; the tap lands where the button
  // was and must raise nothing.
  TapOn(done->nextButton->Owner());
  EXPECT_EQ(next.count, 0);
}

TEST_F(GameDoneButtons, ThePanelComingOnScreenLetsGoOfWhatAFingerHolds) {
  // A selectable box in front of the camera, held by a finger when the level ends.
  Tovik::Base::UiManager& ui = Boot(R"({"objects": [
    {"name": "Camera", "position": [0, 0, -4], "components": [{"type": "Camera", "main": true},
     {"type": "FingerSelector"}]},
    {"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "SelectableByFinger"}]},
    {"name": "Ui", "components": [
      {"type": "Canvas", "mode": "screenOverlay", "scaleMode": "scaleWithScreenSize",
       "referenceResolution": [1080, 1920], "match": 0.5},
      {"type": "UiManager", "uiElements": "ui/panels/UiElements.json"}]}]})");
  auto* box = engine.GetWorld().FindObject("Box")->GetComponent<engine::SelectableByFinger>();
  // The middle of the 540 x 960 screen, where the box at the origin lies straight ahead of the
  // camera.
  Input().FingerDown(5, {270.0f, 480.0f});
  engine.Step(2);
  ASSERT_TRUE(box->IsSelected());

  ASSERT_NE(ui.ShowPanel<GameDonePanel>(), nullptr);
  // Checked without a step in between: the selection has to end inside ShowPanel() itself, not in
  // a later frame.
  EXPECT_FALSE(box->IsSelected());
  // The finger is still down and stays in the list; it is marked as cancelled rather than removed.
  ASSERT_EQ(engine::Touch::Current()->Fingers().size(), 1u);
  EXPECT_TRUE(engine::Touch::Current()->Fingers()[0].cancelled);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(GameDoneButtons, TheRetryButtonDoesNothingUntilSomeoneListens) {
  Tovik::Base::UiManager& ui = Boot();
  GameOverPanel* over = ui.ShowPanel<GameOverPanel>();
  ASSERT_NE(over, nullptr);
  ASSERT_NE(over->OnRetryClicked(), nullptr);
  EXPECT_EQ(over->OnRetryClicked()->ListenerCount(), 0u);

  struct Retry {
    void Clicked() { ++clicks; }
    int clicks = 0;
  } retry;
  // This tap comes before the listener is added, so of the two taps just the second is counted.
  TapOn(over->retryButton->Owner());
  over->OnRetryClicked()->AddListener(&retry, &Retry::Clicked);
  TapOn(over->retryButton->Owner());
  EXPECT_EQ(retry.clicks, 1);
}

TEST_F(GameDoneButtons, OthersMayListenToTheNextButtonBesideTheBus) {
  Tovik::Base::UiManager& ui = Boot();
  paneltest::EventCounter<NextLevelEvent> next;
  GameDonePanel* done = ui.ShowPanel<GameDonePanel>();
  struct Listener {
    void Clicked() { ++clicks; }
    int clicks = 0;
  } listener;
  done->OnNextClicked()->AddListener(&listener, &Listener::Clicked);
  TapOn(done->nextButton->Owner());
  EXPECT_EQ(listener.clicks, 1);
  EXPECT_EQ(next.count, 1);
}

TEST_F(GameDoneButtons, PanelsWithoutTheirButtonsAreReportedAndOfferNoEvent) {
  Boot();
  ASSERT_NE(engine.InstantiateJson(R"({"name": "Done", "components": [{"type": "GameDonePanel"}]})"),
            nullptr);
  // The test does not call OnNextClicked() itself: the panel asks for its button while it is being
  // created, and the error is logged by then.
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Error,
                                    "GameDonePanel::OnNextClicked(): Done has no next button"));
  engine::SceneObject* over =
      engine.InstantiateJson(R"({"name": "Over", "components": [{"type": "GameOverPanel"}]})");
  // The accessor returns null when the button is missing, so callers have to check the result
  // before adding a listener.
  EXPECT_EQ(over->GetComponent<GameOverPanel>()->OnRetryClicked(), nullptr);
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Error,
                                    "GameOverPanel::OnRetryClicked(): Over has no retry button"));
}

TEST_F(GameDoneButtons, EveryScreenOfTheCollectionCanBeShown) {
  Tovik::Base::UiManager& ui = Boot();
  EXPECT_NE(ui.ShowPanel<MainPanel>(), nullptr);
  EXPECT_NE(ui.ShowPanel<GameOverPanel>(), nullptr);
  EXPECT_NE(ui.ShowPanel<GameDonePanel>(), nullptr);
  EXPECT_NE(ui.ShowPanel<IngamePanel>(), nullptr);
  engine.Step();
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
