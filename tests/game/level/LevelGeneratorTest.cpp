// Level selection: level numbers count from 1 and the templates repeat in a cycle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/TestEngine.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelTypes.h"
#include "game/registry/GameTypes.h"

namespace {

// Builds generators in code to test how a level number picks a template, then loads the game's own
// generator to check its list. Most checks need no assets, since the templates are only compared
// and never instantiated. An engine is created where errors are read or assets loaded.
std::unique_ptr<LevelGenerator> WithTemplates(int count) {
  auto generator = std::make_unique<LevelGenerator>();
  for (int i = 0; i < count; ++i) {
    // Each entry wraps its own template, so comparing references later tells which entry was
    // picked.
    generator->levels.emplace_back(std::make_shared<engine::Template>("level" + std::to_string(i)));
  }
  return generator;
}

TEST(LevelSelection, NumbersFromOneWrapAroundTheTemplatesAndNumbersBelowOnePlayTheFirst) {
  struct Case {
    const char* name;
    int templates;
    int level;
    int expectedIndex;
  };
  // From 1 up the index is (level - 1) % templates: level 12 of five gives 11 % 5 = 1, and the
  // largest int with three gives 2147483646 % 3 = 0. Numbers below 1 are held at the first
  // template.
  const Case cases[] = {
      {"level 1 plays the first", 5, 1, 0},
      {"level 5 plays the fifth", 5, 5, 4},
      {"level 6 starts over", 5, 6, 0},
      {"level 12 plays the second", 5, 12, 1},
      {"level 0 plays the first", 5, 0, 0},
      {"level -3 plays the first", 5, -3, 0},
      {"level 7 of three plays the first", 3, 7, 0},
      {"the largest number", 3, 2147483647, 0},
      {"one template plays always", 1, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto generator = WithTemplates(c.templates);
    const engine::TemplateRef<Level> fab = generator->GetLevelFab(c.level);
    EXPECT_EQ(fab, generator->levels[static_cast<std::size_t>(c.expectedIndex)]);
  }
}

TEST(LevelSelection, AnEmptyListGivesNoTemplateAndLogsAnError) {
  engine::TestEngine engine;
  const auto generator = WithTemplates(0);
  EXPECT_FALSE(generator->GetLevelFab(1).Shared());
  // Exactly one error, so the empty list is reported once and not fatal.
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_NE(engine.Errors()[0].find("LevelGenerator::GetLevelFab()"), std::string::npos);
}

TEST(LevelSelection, TheGameGeneratorListsThirtyLevelsInOrder) {
  engine::TestEngine engine;
  RegisterGameTypes();
  RegisterLevelTypes();
  auto generator = engine.GetAssets().Load<LevelGenerator>("levels/LevelGenerator.json");
  ASSERT_NE(generator, nullptr);
  ASSERT_EQ(generator->levels.size(), 30u);
  for (std::size_t i = 0; i < generator->levels.size(); ++i) {
    SCOPED_TRACE(i);
    const Level* level = generator->levels[i].Get();
    ASSERT_NE(level, nullptr);
    // Names count from 1 while the list counts from 0, so a swapped pair of entries fails here.
    EXPECT_EQ(level->Owner().Name(), "Level " + std::to_string(i + 1));
    EXPECT_FALSE(level->packs.empty());
  }
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
