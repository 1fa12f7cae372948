/*
 * Lets the player switch sound, vibration, reduced motion and merge mode, and holds the game still
 * meanwhile. Each toggle copies the current settings, flips one value and hands the copy to
 * Change, which stores it and redraws the rows through Refresh. Enabling the object stops the
 * clock and turns off the finger selectors; disabling it undoes both, using what was remembered in
 * pausedFrom_ and heldSelectors_.
 */
#include "game/panels/SettingsPanel.h"

#include "base/ui/UiManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/touch/FingerSelector.h"
#include "engine/touch/Touch.h"
#include "game/save/SaveGameManager.h"

void SettingsPanel::Describe(engine::TypeBuilder<SettingsPanel>& type) {
  type.Field("soundButton", &SettingsPanel::soundButton);
  type.Field("soundValue", &SettingsPanel::soundValue);
  type.Field("vibrationButton", &SettingsPanel::vibrationButton);
  type.Field("vibrationValue", &SettingsPanel::vibrationValue);
  type.Field("motionButton", &SettingsPanel::motionButton);
  type.Field("motionValue", &SettingsPanel::motionValue);
  type.Field("mergeButton", &SettingsPanel::mergeButton);
  type.Field("mergeValue", &SettingsPanel::mergeValue);
  type.Field("closeButton", &SettingsPanel::closeButton);
  type.Field("onText", &SettingsPanel::onText);
  type.Field("offText", &SettingsPanel::offText);
  type.Field("tapText", &SettingsPanel::tapText);
  type.Field("dragText", &SettingsPanel::dragText);
  type.Field("onColor", &SettingsPanel::onColor);
  type.Field("offColor", &SettingsPanel::offColor);
  type.Field("modeColor", &SettingsPanel::modeColor);
  type.Method("ToggleSound", &SettingsPanel::ToggleSound);
  type.Method("ToggleVibration", &SettingsPanel::ToggleVibration);
  type.Method("ToggleReducedMotion", &SettingsPanel::ToggleReducedMotion);
  type.Method("ToggleMergeMode", &SettingsPanel::ToggleMergeMode);
  type.Method("Close", &SettingsPanel::Close);
}

void SettingsPanel::OnCreate() {
  // Ties a button to its toggle and to the field name used in the error, so a missing button is
  // reported by name and the other rows still work. The reference member binds to the panel's own
  // field.
  struct Row {
    engine::Ref<engine::Button>& button;
    const char* field;
    void (SettingsPanel::*toggle)();
  };
  const Row rows[] = {
      {soundButton, "soundButton", &SettingsPanel::ToggleSound},
      {vibrationButton, "vibrationButton", &SettingsPanel::ToggleVibration},
      {motionButton, "motionButton", &SettingsPanel::ToggleReducedMotion},
      {mergeButton, "mergeButton", &SettingsPanel::ToggleMergeMode},
      {closeButton, "closeButton", &SettingsPanel::Close},
  };
  for (const Row& row : rows) {
    if (engine::Button* button = row.button.Get()) {
      button->onClick.AddListener(this, row.toggle);
    } else {
      engine::Log::Error("SettingsPanel::OnCreate(): " + Owner().Name() + " has no " + row.field);
    }
  }
}

// The pause follows the panel's object being on screen, not Show and Hide alone, so that no way of
// taking the panel away (a parent deactivated, a scene unloaded) can leave the game paused.
void SettingsPanel::OnEnable() {
  PauseTheGame(true);
  HoldTouches(true);
}

void SettingsPanel::OnDisable() {
  HoldTouches(false);
  PauseTheGame(false);
}

void SettingsPanel::Show() {
  BasePanel::Show();
  // Redrawn at every Show, as the settings may have changed while the panel was away.
  Refresh();
}

// Returns a copy, so a toggle can edit it freely; without a save manager it holds the default
// settings.
PlayerSettings SettingsPanel::Current() const {
  const SaveGameManager* save = SaveGameManager::Find();
  return save ? save->Settings() : PlayerSettings{};
}

// Without a save manager the change is dropped, and Refresh draws the defaults again.
void SettingsPanel::Change(const PlayerSettings& settings) {
  if (SaveGameManager* save = SaveGameManager::Find()) save->SetSettings(settings);
  Refresh();
}

void SettingsPanel::ToggleSound() {
  PlayerSettings settings = Current();
  settings.sound = !settings.sound;
  Change(settings);
}

void SettingsPanel::ToggleVibration() {
  PlayerSettings settings = Current();
  settings.vibration = !settings.vibration;
  Change(settings);
}

void SettingsPanel::ToggleReducedMotion() {
  PlayerSettings settings = Current();
  settings.reducedMotion = !settings.reducedMotion;
  Change(settings);
}

void SettingsPanel::ToggleMergeMode() {
  PlayerSettings settings = Current();
  // Flips the mode on display rather than the stored choice, which may be unset. With no choice
  // made and a tuning asset that says DragNDrop, the first press stores Tap; from then on the
  // player's choice overrides the asset.
  settings.merge = ShownMergeMode(settings) == GameplayVars::Merge::DragNDrop
                       ? PlayerSettings::MergeChoice::Tap
                       : PlayerSettings::MergeChoice::DragNDrop;
  Change(settings);
}

void SettingsPanel::Close() {
  if (Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance()) {
    ui->HideOverlay(this);
  } else {
    // With no UI manager to take the overlay down, the panel hides itself.
    Hide();
  }
}

// The player's own choice comes first, then the tuning asset, and Tap when neither is available.
GameplayVars::Merge SettingsPanel::ShownMergeMode(const PlayerSettings& settings) const {
  if (std::optional<GameplayVars::Merge> chosen = settings.MergeMode()) return *chosen;
  // The tuning asset is loaded once and shared, so this is the asset Main and the items read.
  engine::Assets* assets = engine::Assets::Current();
  const std::shared_ptr<Variables> variables = assets ? assets->Load<Variables>(kVariablesPath) : nullptr;
  return variables ? variables->gameplay.merge : GameplayVars::Merge::Tap;
}

// Label and button colour are handled separately, so a row lacking one still shows its state
// through the other.
void SettingsPanel::ShowValue(const engine::Ref<engine::Button>& button,
                              const engine::Ref<engine::Text>& value, bool on) const {
  if (engine::Text* text = value.Get()) text->text = on ? onText : offText;
  if (engine::Button* b = button.Get()) {
    if (engine::UiGraphic* pill = b->TargetGraphic()) pill->color = on ? onColor : offColor;
  }
}

void SettingsPanel::Refresh() {
  const PlayerSettings settings = Current();
  ShowValue(soundButton, soundValue, settings.sound);
  ShowValue(vibrationButton, vibrationValue, settings.vibration);
  ShowValue(motionButton, motionValue, settings.reducedMotion);
  const bool drag = ShownMergeMode(settings) == GameplayVars::Merge::DragNDrop;
  if (engine::Text* text = mergeValue.Get()) text->text = drag ? dragText : tapText;
  if (engine::Button* b = mergeButton.Get()) {
    if (engine::UiGraphic* pill = b->TargetGraphic()) pill->color = modeColor;
  }
}

// pausedFrom_ holds the time scale to return to and also marks that this panel has paused the
// clock. A scale of 0.5 becomes 0 and later 0.5 again; if other code sets 2 in between, the 2
// stays.
void SettingsPanel::PauseTheGame(bool pause) {
  engine::World* world = Owner().GetWorld();
  if (!world) return;
  engine::Clock& clock = world->GetClock();
  if (pause) {
    // A second pause would otherwise record the 0 set by the first, and the game would stay frozen
    // after closing.
    if (pausedFrom_) return;
    pausedFrom_ = clock.TimeScale();
    clock.SetTimeScale(0.0);
    return;
  }
  if (!pausedFrom_) return;
  // A time scale set by someone else while the panel was up is theirs to keep.
  if (clock.TimeScale() == 0.0) clock.SetTimeScale(*pausedFrom_);
  pausedFrom_.reset();
}

void SettingsPanel::HoldTouches(bool hold) {
  if (!hold) {
    for (engine::Ref<engine::FingerSelector>& selector : heldSelectors_) {
      // A selector whose reference no longer resolves is skipped.
      if (engine::FingerSelector* s = selector.Get()) s->SetEnabled(true);
    }
    heldSelectors_.clear();
    return;
  }
  engine::World* world = Owner().GetWorld();
  if (!world) return;
  // A finger that holds an item as the panel comes (the one beside the finger on the gear) must
  // not merge or pick anything behind it, nor hold its item once the game goes on.
  if (engine::Touch* touch = world->FindService<engine::Touch>()) touch->CancelTouches();
  for (engine::FingerSelector* selector : world->FindComponents<engine::FingerSelector>()) {
    // Only selectors switched off here are remembered, so one that was already disabled stays
    // disabled when the panel closes.
    if (!selector->Enabled()) continue;
    selector->SetEnabled(false);
    heldSelectors_.emplace_back(selector);
  }
}
