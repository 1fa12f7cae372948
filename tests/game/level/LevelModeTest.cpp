// The level mode: setting up the saved level under itself, the in-game and game-done panels, the
// saved number moving on when a level is won, restarts on NextLevelEvent and camera transitions.
#include <gtest/gtest.h>

#include <string>

#include "engine/vcam/VirtualCamera.h"
#include "game/cameras/CameraSystem.h"
#include "game/level/LevelGenerator.h"
#include "game/panels/GameDonePanel.h"
#include "game/panels/IngamePanel.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

using Tovik::Base::CentralBus;
using Tovik::Base::UiManager;

// Runs the game scene with its level mode and steers it through bus events, then checks the level
// in play, the panel shown, the saved number and the active camera. The mode sets its level up in
// the first frame, so anything that must influence the setup, such as the save, the generator or
// the camera system, is changed between LoadGame and the first Step. Events are handled inside
// Raise, which is why many checks follow it without a step; destruction and delayed panels need
// frames to pass.
class LevelModeFlow : public leveltest::LevelWorld {
 protected:
  /// Loads the game scene, lets `levelsDone` levels be won before the first frame, and runs it.
  void Boot(int levelsDone = 0) {
    LoadGame();
    // A new save stands at level 1, so n wins leave it at n + 1: Boot(28) starts at level 29.
    for (int i = 0; i < levelsDone; ++i) SaveGameManager::Instance()->OnLevelDone();
    engine.Step();
  }
  // The placeholder keeps a failed comparison readable and avoids reading through a null level.
  std::string LevelName() { return CurrentLevel() ? CurrentLevel()->Owner().Name() : "(none)"; }
  bool Shown(const Tovik::Base::BasePanel* panel) { return panel && panel->Owner().ActiveInHierarchy(); }
  template <class T>
  bool IsCurrentPanel() {
    T* panel = nullptr;
    // The type of T selects the panel asked for; being current is not enough, it must also be
    // active in the scene.
    return UiManager::Instance()->TryGetCurrentPanel(panel) && Shown(panel);
  }
};

TEST_F(LevelModeFlow, AFreshInstallPlaysTheFirstTemplateUnderTheModeAtTheOriginWithTheIngamePanel) {
  Boot();
  ASSERT_NE(CurrentLevel(), nullptr);
  engine::SceneObject& root = CurrentLevel()->Owner();
  EXPECT_EQ(root.Name(), "Level 1");
  EXPECT_EQ(root.Parent(), &Mode()->Owner());
  EXPECT_EQ(root.GetTransform().Position(), glm::vec3(0.0f));
  // The identity rotation, with w first.
  EXPECT_EQ(root.GetTransform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(root.ActiveInHierarchy());
  EXPECT_TRUE(IsCurrentPanel<IngamePanel>());
  // The goal is checked one frame after setup, when the level itself has started.
  engine.Step();
  EXPECT_EQ(CurrentLevel()->MergeGoal(), CurrentLevel()->packs.at(0).merges) << "the level took its first goal";
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(LevelModeFlow, TheSavedNumberPicksTheTemplateAndWrapsAround) {
  Boot(28);
  EXPECT_EQ(LevelName(), "Level 29") << "a saved level 29 is set up on entering";
  // Each next-level request plays the number the save holds at that moment; past the 30th
  // template the first comes again.
  const char* expected[] = {"Level 30", "Level 1", "Level 2", "Level 3", "Level 4"};
  for (int i = 0; i < 5; ++i) {
    // The save goes from 29 to 30 first, giving Level 30. The next win makes it 31, and (31 - 1) %
    // 30 = 0 brings Level 1 back.
    SaveGameManager::Instance()->OnLevelDone();
    SCOPED_TRACE("level " + std::to_string(SaveGameManager::Instance()->Level()));
    CentralBus::Raise(NextLevelEvent{});
    EXPECT_EQ(LevelName(), expected[i]);
    engine.Step();
  }
  // The saved number itself is not wrapped: 29 plus five wins.
  EXPECT_EQ(SaveGameManager::Instance()->Level(), 34);
}

TEST_F(LevelModeFlow, AWonLevelMovesTheSavedNumberOnOnceAndShowsTheGameDonePanelAfterPointEightSeconds) {
  Boot();
  engine.Step();
  // FindObject passes over inactive objects, so null here means hidden and not absent.
  engine::SceneObject* confetti = engine.GetWorld().FindObject("Confetti");
  EXPECT_EQ(confetti, nullptr) << "inactive until the level is done";

  CentralBus::Raise(LevelDoneEvent{});
  EXPECT_EQ(SaveGameManager::Instance()->Level(), 2) << "moved on when the level is won";
  ASSERT_NE(engine.GetWorld().FindObject("Confetti"), nullptr)
      << "the level's own handler ran after the mode's";
  engine.StepSeconds(0.3);
  CentralBus::Raise(LevelDoneEvent{});  // a second report of the same level
  EXPECT_EQ(SaveGameManager::Instance()->Level(), 2) << "one level won, one step on";

  // 0.3 + 0.4 = 0.7 s after the first report; the next step reaches 0.85 s, past the 0.8 s delay.
  engine.StepSeconds(0.4);
  EXPECT_TRUE(IsCurrentPanel<IngamePanel>()) << "0.7 s: not yet";
  engine.StepSeconds(0.15);
  ASSERT_TRUE(IsCurrentPanel<GameDonePanel>());

  // Each report shows the panel once: hidden by hand, it comes back 0.8 s after the second.
  UiManager::Instance()->GetCurrentPanel()->Hide();
  // The second report came at 0.3 s, so its panel is due at 1.1 s; this step goes from 0.85 to 1.2
  // s.
  engine.StepSeconds(0.35);
  EXPECT_TRUE(IsCurrentPanel<GameDonePanel>());
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(LevelModeFlow, NextLevelReplacesTheLevelAtOnceWithTheTemplateOfTheSavedNumber) {
  Boot();
  engine.Step();
  // A Ref, so the test can watch the old level turn null once it is really destroyed.
  engine::Ref<Level> first = CurrentLevel();
  CentralBus::Raise(NextLevelEvent{});
  EXPECT_NE(CurrentLevel(), first.Get()) << "the new instance is made at once";
  EXPECT_EQ(LevelName(), "Level 1") << "nothing moved the number on: the same template again";
  // Destruction is only queued at this point, so old and new level exist side by side until the
  // frame ends.
  EXPECT_TRUE(first->Owner().IsDestroyQueued());
  engine.Step();
  EXPECT_FALSE(first) << "the old level is gone after the frame";
  // Only the new level is left under the mode.
  EXPECT_EQ(Mode()->Owner().Children().size(), 1u);

  // Both events come without a frame between them: the win moves the save to 2, and the request
  // then reads that number.
  CentralBus::Raise(LevelDoneEvent{});
  CentralBus::Raise(NextLevelEvent{});
  EXPECT_EQ(LevelName(), "Level 2");
  EXPECT_TRUE(IsCurrentPanel<IngamePanel>()) << "the game-done panel is not current any more";
  engine.StepSeconds(1.0);
  EXPECT_TRUE(IsCurrentPanel<GameDonePanel>()) << "the mode's routine outlives the level it was for";
  EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(LevelModeFlow, NextLevelWithNoLevelInPlayOnlySetsOneUp) {
  Boot();
  CurrentLevel()->Owner().Destroy();
  // Destroy takes effect with the frame, so the mode has no level only after this step.
  engine.Step();
  ASSERT_EQ(CurrentLevel(), nullptr);
  CentralBus::Raise(NextLevelEvent{});
  EXPECT_EQ(LevelName(), "Level 1");
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(LevelModeFlow, AGeneratorWithoutTemplatesSetsUpNothingAndShowsNoPanel) {
  // A generator made in code, in the cache under the path the scene names.
  auto empty = std::make_shared<LevelGenerator>();
  LoadGame("");
  // Swapped in before the first step, as that is when the mode asks the generator for a level.
  Mode()->levelGenerator = empty;
  engine.Step();
  EXPECT_EQ(CurrentLevel(), nullptr);
  EXPECT_EQ(UiManager::Instance()->GetCurrentPanel(), nullptr);
  // The generator's own message is the only one: the mode must stop quietly when it gets no
  // template.
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_NE(engine.Errors()[0].find("LevelGenerator::GetLevelFab()"), std::string::npos);
}

// Adds a rig with two named cameras to the game scene; assignSystem decides whether the mode is
// given it directly or has to find it.
class LevelModeCameras : public leveltest::LevelWorld {
 protected:
  void Boot(bool assignSystem) {
    LoadGame();
    engine::SceneObject* rig = engine.Create("Cameras");
    system = rig->AddComponent<CameraSystem>();
    for (const char* name : {"Overview", "Close"}) {
      auto* camera = engine.Create(name)->AddComponent<engine::VirtualCamera>();
      system->cameras.emplace_back(camera);
    }
    if (assignSystem) Mode()->cameraSystem = system;
    engine.Step();
  }
  // An inactive camera object is not found, so this tells which camera is switched on.
  bool Active(const char* name) { return engine.GetWorld().FindObject(name) != nullptr; }
  std::vector<std::string> Warnings() { return engine.Log().Texts(engine::LogLevel::Warning); }
  CameraSystem* system = nullptr;
};

TEST_F(LevelModeCameras, ACutOrABlendGoesToTheNamedCameraOfTheModesCameraSystem) {
  Boot(true);
  CentralBus::Raise(CameraTransitionEvent{{}, "Close", CameraTransitionEvent::Transition::Cut});
  EXPECT_TRUE(Active("Close"));
  EXPECT_FALSE(Active("Overview"));
  CentralBus::Raise(CameraTransitionEvent{{}, "Overview", CameraTransitionEvent::Transition::Blend});
  // Checked without a step: even for a blend, the active camera changes during the event.
  EXPECT_TRUE(Active("Overview"));
  EXPECT_FALSE(Active("Close"));
  CentralBus::Raise(CameraTransitionEvent{{}, "Nowhere", CameraTransitionEvent::Transition::Cut});
  EXPECT_TRUE(Active("Overview")) << "an unknown name switches nothing";
  ASSERT_FALSE(Warnings().empty());
  EXPECT_EQ(Warnings().back(), "No camera with the name Nowhere");
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(LevelModeCameras, WithoutItsOwnCameraSystemTheModeUsesTheOneInTheScene) {
  Boot(false);
  CentralBus::Raise(CameraTransitionEvent{{}, "Close", CameraTransitionEvent::Transition::Blend});
  EXPECT_TRUE(Active("Close"));
  EXPECT_FALSE(Active("Overview"));
  // Finding the system in the scene is a normal route and must not warn.
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(LevelModeCameras, WithoutACameraSystemATransitionIsSkippedWithAWarning) {
  // No rig is created here, so neither the mode's field nor the scene offers a camera system.
  LoadGame();
  engine.Step();
  CentralBus::Raise(CameraTransitionEvent{{}, "Close", CameraTransitionEvent::Transition::Cut});
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("LevelMode::OnCameraTransition()"), std::string::npos);
}

}  // namespace
