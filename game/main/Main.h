// Main: the game scene's entry component and the holder of the tuning values.
//
// When created (as the registered Singleton<Main>) it fixes the frame rate at 60 frames per second
// and takes the game-mode controller of its own object; before its first frame it sends the
// controller to the level mode. Items read the tuning values through Main::Instance()->Variables().
// From its first frame on it lays the player's merge mode (the save game's settings) over the
// tuning value, and again whenever the player changes a setting.
#pragma once

#include <memory>

#include "base/singletons/Singleton.h"
#include "engine/core/Object.h"
#include "engine/eventbus/Subscription.h"
#include "game/events/GameEvents.h"
#include "game/settings/Variables.h"

namespace Tovik::Base {
class GameModeController;
}

class Main : public Tovik::Base::Singleton<Main> {
  M3D_TYPE(Main, Tovik::Base::Singleton<Main>)

 public:
  static void Describe(engine::TypeBuilder<Main>& type);

  const std::shared_ptr<::Variables>& Variables() const { return variables; }
  const std::shared_ptr<::TestVariables>& TestVariables() const { return testVariables; }
  Tovik::Base::GameModeController* GameController() const;

  /// Makes the device vibrate once (where it can); no code of the game calls it.
  void NoFunction();

  std::shared_ptr<::Variables> variables;          // set in data
  std::shared_ptr<::TestVariables> testVariables;  // set in data

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  /// Lays the player's merge mode from the save game over the tuning value.
  void ApplyPlayerSettings();
  void SettingsChanged(PlayerSettingsEvent& news);

  engine::Subscription settingsChanges_;  // PlayerSettingsEvent, from the first frame on
  engine::Ref<Tovik::Base::GameModeController> gameController;
};
