/*
 * Serves level templates by number and repeats the list when the numbers run past its end.
 */
#include "game/level/LevelGenerator.h"

#include "engine/core/Log.h"

void LevelGenerator::Describe(engine::TypeBuilder<LevelGenerator>& type) {
  type.Field("testLevel", &LevelGenerator::testLevel);
  type.Field("levels", &LevelGenerator::levels);
}

engine::TemplateRef<Level> LevelGenerator::GetLevelFab(std::int32_t levelNr) const {
  if (levels.empty()) {
    engine::Log::Error("LevelGenerator::GetLevelFab(): " + AssetPath() + " lists no level templates");
    return {};
  }
  // Numbers below 1 count as 1; with three templates, number 5 gives (5 - 1) % 3 = 1, the second.
  const std::int64_t number = levelNr < 1 ? 1 : levelNr;
  const std::int64_t index = (number - 1) % static_cast<std::int64_t>(levels.size());
  return levels[static_cast<std::size_t>(index)];
}
