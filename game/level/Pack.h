// Pack: one stage of a level, with the number of merges that completes it.
//
// A level plays its packs in order; each pack's `merges` is the goal counted against. `items`
// names the pack's items in the level's own file, for the level's designers: the level's code never
// reads it (every item of every pack lies in the level from the start).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "game/items/AItem.h"

struct Pack {
  M3D_RECORD(Pack)
  static void Describe(engine::TypeBuilder<Pack>& type) {
    type.Field("merges", &Pack::merges).Range(std::int32_t{0}, std::int32_t{1000000});
    type.Field("items", &Pack::items);
  }

  std::int32_t merges = 0;                // the pack's goal: merges that complete it
  std::vector<engine::Ref<AItem>> items;  // the pack's items (not read by code)
};
