// SettingsPanel: the player's settings, shown as an overlay over the game: sound, vibration,
// reduced motion, and merging by tap or by drag.
//
// Each setting is a row with a button that shows its value (`onText` or `offText` on `onColor` or
// `offColor`; the merge row `tapText` or `dragText`). A click on a row's button flips that setting
// and hands the new settings to the save game at once (SaveGameManager::SetSettings, which tells the
// game with PlayerSettingsEvent; the file is written at the next save point). The merge row shows
// the player's choice, or the tuning value while the player has made none, and a click sets the
// other mode. The close button hides the panel.
//
// While the panel is on screen (its object active) the game behind it is paused for the player:
// the world's time scale is 0, so physics, timed routines, tweens, merges in flight, the level's
// timers and the autoplay stand still; the touches down when it comes are cancelled (a finger
// that held or dragged an item lets go of it there and then, without a merge, a pick or a tap, and
// does nothing more until it is lifted), and the level's finger selectors are switched off, so no
// touch picks an item (touches on the panel are the UI's anyway). The panel's own buttons still
// work (the UI takes touches whatever the time), and so do sounds, which run on unscaled time. When
// the panel goes (hidden, deactivated or destroyed) the time scale it found comes back, unless
// someone else set one meanwhile, and the selectors are switched on again. A row whose button is
// not set in the template is left out, with an error when the panel is created. Main thread only.
#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/ui/BasePanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/settings/PlayerSettings.h"

namespace engine {
class FingerSelector;
}

class SettingsPanel : public Tovik::Base::BasePanel {
  M3D_TYPE(SettingsPanel, Tovik::Base::BasePanel)

 public:
  static void Describe(engine::TypeBuilder<SettingsPanel>& type);

  // Set in the template: each row's button and the text on it.
  engine::Ref<engine::Button> soundButton;
  engine::Ref<engine::Text> soundValue;
  engine::Ref<engine::Button> vibrationButton;
  engine::Ref<engine::Text> vibrationValue;
  engine::Ref<engine::Button> motionButton;
  engine::Ref<engine::Text> motionValue;
  engine::Ref<engine::Button> mergeButton;
  engine::Ref<engine::Text> mergeValue;
  engine::Ref<engine::Button> closeButton;

  std::string onText = "ON";
  std::string offText = "OFF";
  std::string tapText = "TAP";
  std::string dragText = "DRAG";
  glm::vec4 onColor{0.3f, 0.75f, 0.35f, 1.0f};
  glm::vec4 offColor{0.55f, 0.57f, 0.63f, 1.0f};
  glm::vec4 modeColor{0.3f, 0.55f, 0.9f, 1.0f};  // of the merge row, whose two values are both "on"

  /// Shows the panel with the current settings (the game pauses behind it).
  void Show() override;
  /// True while the panel holds the game paused.
  bool PausesTheGame() const { return pausedFrom_.has_value(); }

  void ToggleSound();
  void ToggleVibration();
  void ToggleReducedMotion();
  void ToggleMergeMode();
  /// Hides the panel through the UI manager.
  void Close();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The settings as the save game holds them (the defaults without a save game).
  PlayerSettings Current() const;
  void Change(const PlayerSettings& settings);
  /// The merge mode the merge row shows: the player's, or else the tuning value.
  GameplayVars::Merge ShownMergeMode(const PlayerSettings& settings) const;
  void Refresh();
  void ShowValue(const engine::Ref<engine::Button>& button, const engine::Ref<engine::Text>& value,
                 bool on) const;
  void HoldTouches(bool hold);
  void PauseTheGame(bool pause);

  std::vector<engine::Ref<engine::FingerSelector>> heldSelectors_;
  std::optional<double> pausedFrom_;  // the time scale found when the panel paused the game
};
