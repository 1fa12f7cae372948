/*
 * Opens the settings overlay when the Button on the same object is clicked. The click is wired up
 * in code on creation, and Open is also described as a method by name.
 */
#include "game/panels/SettingsButton.h"

#include "base/ui/UiManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/panels/SettingsPanel.h"

void SettingsButton::Describe(engine::TypeBuilder<SettingsButton>& type) {
  type.Method("Open", &SettingsButton::Open);
}

void SettingsButton::OnCreate() {
  if (engine::Button* button = Owner().GetComponent<engine::Button>()) {
    button->onClick.AddListener(this, &SettingsButton::Open);
  } else {
    engine::Log::Error("SettingsButton::OnCreate(): " + Owner().Name() + " has no Button");
  }
}

void SettingsButton::Open() {
  Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance();
  if (!ui) return;
  // Brought to the front only if showing it gave a panel.
  if (ui->ShowOverlay<SettingsPanel>()) ui->PushOverlayToFront<SettingsPanel>();
}
