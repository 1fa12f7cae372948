/*
 * Starts the game scene in two steps: OnAwake sets the frame rate and looks up the controller, and
 * OnStart applies the player's settings before it enters the level mode. Start and later setting
 * changes share one method.
 */
#include "game/main/Main.h"

#include "base/bus/CentralBus.h"
#include "base/modes/GameModeController.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/core/Time.h"
#include "game/level/LevelMode.h"
#include "game/save/SaveGameManager.h"

void Main::Describe(engine::TypeBuilder<Main>& type) {
  type.Field("variables", &Main::variables);
  type.Field("testVariables", &Main::testVariables);
  type.Method("NoFunction", &Main::NoFunction);
}

Tovik::Base::GameModeController* Main::GameController() const { return gameController.Get(); }

void Main::OnAwake() {
  Singleton<Main>::OnAwake();
  engine::Time::SetTargetFrameRate(60);
  gameController = engine::Ref<Tovik::Base::GameModeController>(Owner().GetComponent<Tovik::Base::GameModeController>());
}

void Main::OnStart() {
  // The settings are read before the level is made, so its items start in the player's mode.
  ApplyPlayerSettings();
  // The handler ignores the event's content and reads the save again, so the save must hold the
  // new settings before the event is raised.
  settingsChanges_ = Tovik::Base::CentralBus::Subscribe<PlayerSettingsEvent>({this, &Main::SettingsChanged}, 0);
  if (auto* controller = gameController.Get()) {
    controller->GoTo<LevelMode>();
  } else {
    engine::Log::Error("Main::OnStart(): " + Owner().Name() + " has no GameModeController");
  }
}

void Main::ApplyPlayerSettings() {
  const SaveGameManager* save = SaveGameManager::Find();
  // Written into the shared tuning object, so every holder of that pointer sees the change.
  // Without a save the tuned value stays.
  if (variables && save) variables->gameplay.playerMerge = save->Settings().MergeMode();
}

void Main::SettingsChanged(PlayerSettingsEvent&) { ApplyPlayerSettings(); }

void Main::NoFunction() { engine::Haptics::Vibrate(); }
