// PlayerSettings: the choices the player makes in the settings panel, kept in the save file under
// the key "PlayerSettings" beside (never inside) the progress record "SaveData100".
//
// A new record (a fresh install) has sound and vibration on, full motion, and the merge mode of
// the tuning asset. A stored record that lacks a field keeps that field's default, so records of
// older builds still load. The save game holds the one record of a run (SaveGameManager::Settings()).
#pragma once

#include <optional>

#include "engine/core/TypeInfo.h"
#include "game/settings/Variables.h"

struct PlayerSettings {
  M3D_RECORD(PlayerSettings)
  /// How the player wants to merge (stored as its number; a file may also name it).
  enum class MergeChoice : int {
    Tuning = 0,     // as the tuning asset says
    Tap = 1,        // tap an item, then its partner
    DragNDrop = 2,  // drag an item onto its partner
  };
  static void Describe(engine::TypeBuilder<PlayerSettings>& type);

  /// The merge mode the player chose, or none when the tuning asset decides.
  std::optional<GameplayVars::Merge> MergeMode() const;

  bool sound = true;           // the game's sounds play
  bool vibration = true;       // the device vibrates on picks, merges and finished items
  bool reducedMotion = false;  // no camera shakes or camera moves
  MergeChoice merge = MergeChoice::Tuning;

  bool operator==(const PlayerSettings&) const = default;
};

template <>
struct engine::EnumNames<PlayerSettings::MergeChoice> {
  static std::vector<std::string_view> Names() { return {"Tuning", "Tap", "DragNDrop"}; }
};
