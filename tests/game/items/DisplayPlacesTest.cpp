// Finished items in a level: each one gets its own place, so two never share a spot, however
// quickly they come.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/items/DisplayPlaces.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

using leveltest::ItemEntry;
using leveltest::LevelJson;

class FinishedItems : public leveltest::LevelWorld {};

TEST_F(FinishedItems, TwoFinishedItemsNeverShareASpot) {
  // Two pairs of finished items and a ball that keeps the level going.
  PlaceLevel(LevelJson("[]", ItemEntry("A", "items/spire.json", {-1.5f, 0.5f, 1.0f}) + "," +
                                 ItemEntry("B", "items/spire.json", {1.5f, 0.5f, 1.0f}) + "," +
                                 ItemEntry("C", "items/spire.json", {-1.5f, 0.5f, -1.0f}) + "," +
                                 ItemEntry("D", "items/spire.json", {1.5f, 0.5f, -1.0f}) + "," +
                                 ItemEntry("Ball", "items/ball.json", {0.0f, 0.5f, 2.5f})));
  engine.StepSeconds(0.5);
  AItem* a = FindItem("A");
  AItem* c = FindItem("C");
  ASSERT_TRUE(a->StartMerge(*FindItem("B")));
  engine.StepSeconds(0.7);
  ASSERT_TRUE(c->StartMerge(*FindItem("D")));
  // From the moment the second one is on show, the whole way: the level sends each to the shelf
  // as its report comes in.
  float closest = 1e9f;
  bool shown = false;
  for (int frame = 0; frame < 240; ++frame) {
    engine.Step(1);
    const glm::vec3 pc = c->GetTransform().Position();
    shown = shown || glm::distance(pc, DisplayPlaces::kDisplaySpot) < 0.05f;
    if (shown) closest = std::min(closest, glm::distance(a->GetTransform().Position(), pc));
  }
  ASSERT_TRUE(shown);
  EXPECT_GT(closest, 0.5f) << "shelf places stand 0.62 apart, a shelved item is a fifth of its size";
  EXPECT_NEAR(glm::distance(a->GetTransform().Position(), DisplayPlaces::ShelfPlace(0)), 0.0f, 0.01f);
  EXPECT_NEAR(glm::distance(c->GetTransform().Position(), DisplayPlaces::ShelfPlace(1)), 0.0f, 0.01f);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
