// LevelGenerator: the data asset that lists the level templates in playing order.
//
// Level numbers count from 1 and the templates repeat in a cycle: a number below 1 plays as 1, and
// number n plays template (n - 1) modulo the number of templates. An empty list is a configuration
// error: no template can be taken. `testLevel` is a developer's switch that no code reads.
// The level templates are read when first played (or looked at), not when the list loads: a run
// reads the few it plays, not every level's items and models. A listed file that does not exist
// is an error when the list loads; errors inside a level's file are logged when it is first read.
//   {"type": "LevelGenerator", "levels": ["levels/Level1.json", "levels/Level2.json"]}
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/TestVariable.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Template.h"
#include "game/level/Level.h"

class LevelGenerator : public engine::DataAsset {
  M3D_TYPE(LevelGenerator, engine::DataAsset)

 public:
  static void Describe(engine::TypeBuilder<LevelGenerator>& type);

  Tovik::Base::TestVariable<engine::TemplateRef<Level>> testLevel;  // not read by code
  std::vector<engine::DeferredTemplateRef<Level>> levels;           // in playing order

  /// The template to play for a level number (see above); empty, with an error, when the list is
  /// empty.
  engine::TemplateRef<Level> GetLevelFab(std::int32_t levelNr) const;
};
