/*
 * Maps three item events to vibration pulses, each with its own length and strength. The handlers
 * all go through Pulse, which checks a cached copy of the player's setting. That copy is filled at
 * start, before the component subscribes, and refreshed by each PlayerSettingsEvent.
 */
#include "game/haptics/GameHaptics.h"

#include "base/bus/CentralBus.h"
#include "game/save/SaveGameManager.h"

using Tovik::Base::CentralBus;

void GameHaptics::Describe(engine::TypeBuilder<GameHaptics>& type) {
  type.Field("pickSeconds", &GameHaptics::pickSeconds).Range(0.01f, 1.0f);
  type.Field("pickStrength", &GameHaptics::pickStrength).Range(0.0f, 1.0f);
  type.Field("mergeSeconds", &GameHaptics::mergeSeconds).Range(0.01f, 1.0f);
  type.Field("mergeStrength", &GameHaptics::mergeStrength).Range(0.0f, 1.0f);
  type.Field("completeSeconds", &GameHaptics::completeSeconds).Range(0.01f, 1.0f);
  type.Field("completeStrength", &GameHaptics::completeStrength).Range(0.0f, 1.0f);
}

void GameHaptics::OnStart() {
  ApplySettings();
  subscriptions_.push_back(CentralBus::Subscribe<ItemPickEvent>({this, &GameHaptics::ItemPicked}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<MergeEvent>({this, &GameHaptics::ItemsMerged}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<ItemCompleteEvent>({this, &GameHaptics::ItemCompleted}, 0));
  // Without this subscription the cached setting would stay as it was at start, and a change in
  // the settings panel would have no effect here.
  subscriptions_.push_back(
      CentralBus::Subscribe<PlayerSettingsEvent>({this, &GameHaptics::SettingsChanged}, 0));
}

void GameHaptics::ApplySettings() {
  const SaveGameManager* save = SaveGameManager::Find();
  // Vibration counts as on when no save manager is found.
  vibrationOn_ = !save || save->Settings().vibration;
}

void GameHaptics::Pulse(float seconds, float strength) const {
  // The setting is tested here alone, so a new kind of pulse should also go through this method.
  if (vibrationOn_) engine::Haptics::Vibrate(seconds, strength);
}

void GameHaptics::ItemPicked(ItemPickEvent&) { Pulse(pickSeconds, pickStrength); }

void GameHaptics::ItemsMerged(MergeEvent&) { Pulse(mergeSeconds, mergeStrength); }

void GameHaptics::ItemCompleted(ItemCompleteEvent&) { Pulse(completeSeconds, completeStrength); }

void GameHaptics::SettingsChanged(PlayerSettingsEvent&) { ApplySettings(); }
