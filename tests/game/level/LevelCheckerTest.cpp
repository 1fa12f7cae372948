#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/StartupHooks.h"
#include "engine/testing/TestEngine.h"
#include "game/level/Level.h"
#include "game/level/LevelChecker.h"
#include "game/level/LevelGenerator.h"
#include "game/registry/GameTypes.h"

namespace {

// The small catalogue beside this test: spoke + spoke = wheel; wheel + wheel + crate = cart; a lamp
// turns into a cart that has no slot for it; a pebble merges into nothing.
// Tests run in the source tree's root.
std::filesystem::path FixtureAssets() { return "tests/game/level/checker-assets"; }

class LevelCheckerTest : public ::testing::Test {
 protected:
  LevelCheckerTest() : engine(FixtureAssets()) {
    engine::RunStartupHooks();
    RegisterGameTypes();
  }

  /// A level template from item templates (ids 100, 101, ... in order) and packs (a JSON array
  /// that may refer to those ids), checked.
  LevelCheck CheckLevel(const std::vector<std::string>& items, const std::string& packs = "[]") {
    std::string children;
    for (std::size_t i = 0; i < items.size(); ++i) {
      children += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(100 + i) + R"(, "name": ")" +
                  items[i] + " " + std::to_string(i + 1) + R"(", "template": "items/)" + items[i] +
                  R"(.json"})";
    }
    const std::string json = R"({"name": "Test Level", "components": [{"type": "Level", "packs": )" + packs +
                             R"(}], "children": [)" + children + "]}";
    levels.push_back(std::move(engine.GetAssets().ReadObjects(json, "test level", false).front()));
    const Level* level = levels.back()->GetComponent<Level>();
    EXPECT_NE(level, nullptr);
    EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
    return LevelChecker::Check(*level, "test level");
  }

  engine::TestEngine engine;
  std::vector<std::unique_ptr<engine::SceneObject>> levels;
};

TEST_F(LevelCheckerTest, ALevelThatEndsIsCountedMergeByMerge) {
  // Spokes make two wheels (2 merges), the wheels make a cart (1), the crate finishes it (1, which
  // finishes an item and so counts towards no goal).
  const LevelCheck check =
      CheckLevel({"spoke", "spoke", "spoke", "spoke", "crate"}, R"([{"merges": 1, "items": [{"ref": 100},
        {"ref": 101}]}, {"merges": 2, "items": [{"ref": 102}, {"ref": 103}, {"ref": 104}]}])");
  EXPECT_TRUE(check.canEnd) << LevelChecker::Describe(check);
  EXPECT_EQ(check.items, 5);
  EXPECT_EQ(check.composites, 1);
  EXPECT_EQ(check.merges, 4);
  EXPECT_EQ(check.countedMerges, 3);
  // The second pack's spokes make a wheel, and the wheel and the crate a cart of two parts.
  EXPECT_EQ(check.packReachable, (std::vector<int>{1, 2}));
}

TEST_F(LevelCheckerTest, ABrokenLevelIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    std::vector<std::string> items;
    std::string packs;
    std::string reason;  // a part of one of the reasons
  };
  const Case cases[] = {
      {"a left-over item",
       {"spoke", "spoke", "spoke", "spoke", "spoke", "crate"},
       "[]",
       "no order of merges ends the level: spoke are left"},
      {"an item with nothing to merge with",
       {"spoke", "spoke", "spoke", "spoke", "crate", "pebble"},
       "[]",
       "pebble 6 has no partner"},
      {"a part no composite takes",
       {"wheel", "wheel", "crate", "lamp"},
       "[]",
       "the part lamp has no slot in cart"},
      {"a finished item that is no composite",
       {"wheel", "wheel", "crate", "pebble", "pebble"},
       "[]",
       "no order of merges ends the level: pebble"},
      {"a composite short of a part",
       {"wheel", "crate"},
       "[]",
       "no order of merges ends the level: cart (2 of 3 parts) are left"},
      {"a pack goal its items cannot reach",
       {"spoke", "spoke", "wheel", "crate"},
       R"([{"merges": 2, "items": [{"ref": 100}, {"ref": 101}]}, {"merges": 0, "items": [{"ref": 102}, {"ref": 103}]}])",
       "pack 1 asks for 2 merges; its items allow 1"},
      {"an item in two packs",
       {"wheel", "wheel", "crate"},
       R"([{"merges": 1, "items": [{"ref": 100}, {"ref": 101}]}, {"merges": 0, "items": [{"ref": 101}, {"ref": 102}]}])",
       "pack 2 lists wheel 2 that pack 1 lists too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelCheck check = CheckLevel(c.items, c.packs);
    EXPECT_FALSE(check.canEnd);
    bool named = false;
    for (const std::string& reason : check.reasons)
      named = named || reason.find(c.reason) != std::string::npos;
    EXPECT_TRUE(named) << LevelChecker::Describe(check);
    EXPECT_NE(LevelChecker::Describe(check).find("CANNOT END"), std::string::npos);
  }
}

TEST_F(LevelCheckerTest, AnItemWhosePartnerIsStillToBeMadeIsNoLeftOver) {
  // The crate merges with nothing at the start; the wheel the spokes make takes it.
  const LevelCheck check = CheckLevel({"crate", "spoke", "spoke", "wheel"});
  EXPECT_TRUE(check.canEnd) << LevelChecker::Describe(check);
  EXPECT_EQ(check.merges, 3);
}

TEST_F(LevelCheckerTest, ALevelInPlayTellsWhichMergesKeepItWinnable) {
  // Two carts' parts. Two crates merged make a cart that holds both; a wheel then completes it (its
  // slot kinds are all there), and the three wheels left can never make the second cart.
  CheckLevel({"wheel", "wheel", "crate", "wheel", "wheel", "crate"});
  const Level* level = levels.back()->GetComponent<Level>();
  std::vector<const AItem*> items;
  for (const AItem* item : level->ItemsInPlay()) items.push_back(item);
  ASSERT_EQ(items.size(), 6u);
  const AItem& wheel1 = *items[0];
  const AItem& wheel2 = *items[1];
  const AItem& crate1 = *items[2];
  const AItem& crate2 = *items[5];
  EXPECT_TRUE(LevelChecker::CanFinish(items));
  EXPECT_TRUE(LevelChecker::CanFinishAfter(items, wheel1, wheel2));
  EXPECT_TRUE(LevelChecker::CanFinishAfter(items, wheel1, crate1));
  EXPECT_FALSE(LevelChecker::CanFinishAfter(items, crate1, crate2));
  EXPECT_FALSE(LevelChecker::CanFinishAfter(items, wheel1, wheel1)) << "an item does not merge with itself";
  EXPECT_FALSE(LevelChecker::CanFinish({items.begin(), items.begin() + 4})) << "a wheel short";
}

// The shipped levels, from the game's own asset folder.
TEST(ShippedLevels, EveryLevelTheGeneratorListsCanEnd) {
  engine::RunStartupHooks();
  RegisterGameTypes();
  engine::TestEngine engine;
  auto generator = engine.GetAssets().Load<LevelGenerator>("levels/LevelGenerator.json");
  ASSERT_NE(generator, nullptr);
  const std::vector<LevelCheck> checks = LevelChecker::CheckAll(*generator);
  EXPECT_EQ(checks.size(), generator->levels.size());
  for (const LevelCheck& check : checks) EXPECT_TRUE(check.canEnd) << LevelChecker::Describe(check);
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
