// Plays the level in play to its end in a game scene, as a player would pick the pairs (merges
// started on two items in play that can merge), for tests of what comes at the end of a level.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/TestEngine.h"
#include "game/items/AItem.h"
#include "game/level/Level.h"

namespace paneltest {

/// Merges pairs in `level` until `done()` holds (at most 20 moves, 1.5 s apart).
template <class Done>
void PlayToTheEnd(engine::TestEngine& engine, Level* (*currentLevel)(engine::TestEngine&), Done done) {
  for (int move = 0; move < 20 && !done(); ++move) {
    Level* level = currentLevel(engine);
    ASSERT_NE(level, nullptr);
    const std::vector<AItem*> items = level->ItemsInPlay();
    bool merged = false;
    for (std::size_t i = 0; i < items.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < items.size() && !merged; ++j) {
        if (items[i]->IsInPlay() && items[j]->IsInPlay() && AItem::CanBeMerged(*items[i], *items[j]))
          merged = items[i]->StartMerge(*items[j]);
      }
    }
    engine.StepSeconds(1.5);
  }
}

/// The level that the first level mode of the world plays, or null.
inline Level* LevelInPlay(engine::TestEngine& engine) {
  auto levels = engine.GetWorld().FindComponents<Level>();
  for (Level* level : levels) {
    if (!level->Owner().IsDestroyQueued()) return level;
  }
  return nullptr;
}

}  // namespace paneltest
