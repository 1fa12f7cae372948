// LevelMode: the game's one mode; it plays levels one after another.
//
// Entering the mode subscribes it to LevelDoneEvent, NextLevelEvent and CameraTransitionEvent and
// sets up a level: the template for the saved level number (SaveGameManager) is taken from
// `levelGenerator`, instantiated at the world origin with no rotation as a child of the mode's
// object, the in-game panel is shown, and LevelStartEvent tells the level number and how many packs
// the level lists. The mode never changes the level number: the save game moves it on when it hears
// LevelDoneEvent. When the level is done the game-done panel follows 0.8 s later; each
// LevelDoneEvent shows it once more. A NextLevelEvent destroys the level in play, if any, and sets
// up the level of the number the save holds then, at once. A CameraTransitionEvent cuts or blends
// to the named camera through `cameraSystem`, or, when that is not set, through the first camera
// system found in the loaded scenes (the level's own, say).
//
// Failures: no template (an empty generator) sets up nothing and shows no panel; a missing save
// game plays level 1 (with the singleton's error). A mode with no generator at all plays nothing
// (an info line only): scenes for trying items out hold such a bare mode. The mode unsubscribes
// when it is exited, and its
// subscriptions end with it; its game-done routine belongs to it, not to the level. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "base/modes/GameMode.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/eventbus/Subscription.h"
#include "game/events/GameEvents.h"

class CameraSystem;
class Level;
class LevelGenerator;

class LevelMode : public Tovik::Base::GameMode {
  M3D_TYPE(LevelMode, Tovik::Base::GameMode)

 public:
  static void Describe(engine::TypeBuilder<LevelMode>& type);

  /// Seconds between the level being done and the game-done panel.
  static constexpr float kGameDoneDelay = 0.8f;

  std::shared_ptr<LevelGenerator> levelGenerator;  // set in data
  engine::Ref<CameraSystem> cameraSystem;          // set in data, or found on the first transition

  /// Enters the mode (GameMode::OnEnter), subscribes and sets up the saved level.
  void OnEnter() override;
  /// Unsubscribes, then exits the mode (GameMode::OnExit).
  void OnExit() override;

  /// The level in play, or null.
  Level* CurrentLevel() const;

 private:
  // Bus handlers.
  void LevelCompleted(LevelDoneEvent& eventdata);
  void NextLevelClicked(NextLevelEvent& eventdata);
  void OnCameraTransition(CameraTransitionEvent& eventdata);

  void SetupLevel();
  void Restart();
  engine::Routine ShowGameDone();
  void Subscribe();
  void Unsubscribe();

  // The calls out to the user interface and the save game, one place each.
  void ShowIngamePanel();
  void ShowGameDonePanel();
  CameraSystem* FindCameraSystem();

  engine::Ref<Level> level_;       // the level instance in play
  std::vector<engine::Subscription> subscriptions_;  // empty while the mode is not entered
};
