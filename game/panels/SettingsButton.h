// SettingsButton: makes the button on its object open the settings panel.
//
// When created it adds a listener to the click event of the Button on its own object (a missing
// button is an error, logged then); a click shows the SettingsPanel overlay through the UI manager,
// in front of the other overlays. Put it on the in-game panel's gear button. Main thread only.
#pragma once

#include "engine/core/Component.h"

class SettingsButton : public engine::Component {
  M3D_TYPE(SettingsButton, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<SettingsButton>& type);

  /// Shows the settings panel.
  void Open();

 protected:
  void OnCreate() override;
};
