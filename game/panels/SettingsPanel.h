// SettingsPanel: the player's settings, shown as an overlay over the game: sound, vibration,
// reduced motion, and merging by tap or by drag.
//
// Each setting is a row with a button that shows its value (`onText` or `offText` on `onColor` or
// `offColor`; the merge row `tapText` or `dragText`). A click on a row's button flips that setting
// and hands the new settings to the save game at once (SaveGameManager::SetSettings, which tells the
// game with PlayerSettingsEvent; the file is written at the next save point). The merge row shows
// the player's choice, or the tuning value while the player has made none, and a click sets the
// other mode. The close button hides the panel. While the panel is shown the level's finger
// selectors are switched off, so a touch on the panel never picks an item behind it. A row whose
// button is not set in the template is left out, with an error when the panel is created.
// Main thread only.
#pragma once

#include <glm/vec4.hpp>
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

  /// Shows the panel with the current settings and holds the level's touches.
  void Show() override;
  /// Hides the panel and gives the level its touches back.
  void Hide() override;

  void ToggleSound();
  void ToggleVibration();
  void ToggleReducedMotion();
  void ToggleMergeMode();
  /// Hides the panel through the UI manager.
  void Close();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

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

  std::vector<engine::Ref<engine::FingerSelector>> heldSelectors_;
};
