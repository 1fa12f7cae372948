// SaveData100: the player's progress as the save file holds it, under the key "SaveData100".
//
// One number: the level to play, counted from 1. A new record holds 1. Stored by the save-file
// package as {"__type": "SaveData100", "value": {"level": n}}.
#pragma once

#include <cstdint>

#include "engine/core/TypeInfo.h"

struct SaveData100 {
  M3D_RECORD(SaveData100)
  // A level below 1 in the file is read as 1 (with a warning).
  static void Describe(engine::TypeBuilder<SaveData100>& type) {
    type.Field("level", &SaveData100::level).Range(std::int32_t{1}, INT32_MAX);
  }

  std::int32_t level = 1;  // the number of the level to play, from 1
};
