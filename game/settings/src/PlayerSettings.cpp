/*
 * Names the stored settings fields for the registry and translates the player's merge choice for
 * the gameplay values.
 */
#include "game/settings/PlayerSettings.h"

void PlayerSettings::Describe(engine::TypeBuilder<PlayerSettings>& type) {
  type.Field("sound", &PlayerSettings::sound);
  type.Field("vibration", &PlayerSettings::vibration);
  type.Field("reducedMotion", &PlayerSettings::reducedMotion);
  type.Field("merge", &PlayerSettings::merge);
}

std::optional<GameplayVars::Merge> PlayerSettings::MergeMode() const {
  // Mapped by name because the numbers differ: Tap is 1 here but 0 in GameplayVars::Merge.
  switch (merge) {
    case MergeChoice::Tap:
      return GameplayVars::Merge::Tap;
    case MergeChoice::DragNDrop:
      return GameplayVars::Merge::DragNDrop;
    case MergeChoice::Tuning:
      break;
  }
  return std::nullopt;
}
