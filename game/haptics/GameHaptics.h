// GameHaptics: the game's vibration, felt on the game's events.
//
// One component in the game scene that listens on the central bus: a short light tap when an item
// is picked, a short firmer one on a merge, and a longer full one when an item is finished. It
// follows the player's vibration setting (nothing at all when it is off). The pulses go through
// the platform's vibration (engine::Haptics), which does nothing where nothing can vibrate.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Haptics.h"
#include "engine/eventbus/Subscription.h"
#include "game/events/GameEvents.h"

class GameHaptics : public engine::Component {
  M3D_TYPE(GameHaptics, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<GameHaptics>& type);

  // Each pulse: seconds, and strength from 0 to 1.
  float pickSeconds = 0.02f;
  float pickStrength = 0.35f;
  float mergeSeconds = 0.04f;
  float mergeStrength = 0.6f;
  float completeSeconds = 0.25f;
  float completeStrength = 1.0f;

 protected:
  void OnStart() override;

 private:
  void Pulse(float seconds, float strength) const;
  void ApplySettings();

  void ItemPicked(ItemPickEvent& news);
  void ItemsMerged(MergeEvent& news);
  void ItemCompleted(ItemCompleteEvent& news);
  void SettingsChanged(PlayerSettingsEvent& news);

  bool vibrationOn_ = true;
  std::vector<engine::Subscription> subscriptions_;
};
