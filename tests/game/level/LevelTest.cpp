// The level: merges counted against the packs' goals, progress reports, the goal estimate past the
// pack list, the end of the level and its confetti. The bus drives the level directly here; the
// level tests of the mode and of play go through the real merges.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/RigidBody.h"
#include "game/items/DisplayPlaces.h"
#include "game/items/ItemComplex.h"
#include "game/level/ConfettiHat.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

using leveltest::ItemEntry;
using leveltest::LevelJson;
using Tovik::Base::CentralBus;

// These tests raise MergeEvent themselves, so counting, goals and waits are checked without items
// or real merges. Each raise is handled before it returns, which is why results can be read with
// no frame step in between.
class LevelPacks : public leveltest::LevelWorld {};

TEST_F(LevelPacks, ProgressIsCountedOverTheGoalAndTheNextGoalFollowsAfterPointEightSeconds) {
  // The recorder has to subscribe before the level is placed, because PlaceLevel runs the first
  // frame and a report made there would otherwise be missed.
  leveltest::BusRecorder bus;
  Level& level = PlaceLevel(LevelJson(R"([{"merges": 3}, {"merges": 2}])", ""));
  EXPECT_EQ(level.MergeGoal(), 3);
  EXPECT_TRUE(bus.progress.empty()) << "no progress is reported before the first merge";

  for (int i = 0; i < 3; ++i) CentralBus::Raise(MergeEvent{});
  // No frame runs between the three merges, so this is also the moment the third one met the goal
  // and the wait began.
  const float reached = engine::Time::GameTime();
  EXPECT_EQ(bus.progress, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
  EXPECT_EQ(level.PackIndex(), 1) << "the index moves on at once";
  EXPECT_EQ(level.MergeCounter(), 0);
  EXPECT_EQ(level.MergeGoal(), 3) << "the new goal waits";

  // 0.7 s ends just short of the 0.8 s wait and the next 0.15 s passes it, so the two steps
  // bracket the delay.
  engine.StepSeconds(0.7);
  EXPECT_EQ(bus.progress.size(), 3u);
  engine.StepSeconds(0.15);
  // This must be an ASSERT, since the lines below index the fourth entry.
  ASSERT_EQ(bus.progress.size(), 4u);
  EXPECT_EQ(bus.progress[3], 0.0f);
  // The routine can only end on a frame, so the measured wait may differ from the constant by a
  // little.
  EXPECT_NEAR(bus.progressTimes[3] - reached, Level::kPackDelay, 0.02f);
  EXPECT_EQ(level.MergeGoal(), 2);

  // One merge of the new goal of 2 gives 0.5, which also shows that no merges were carried over
  // from the first pack.
  CentralBus::Raise(MergeEvent{});
  EXPECT_EQ(bus.progress.back(), 0.5f);
}

// The first merge moves the index to 1 while the goal stays 1. The second, 0.3 s later, again
// makes 1 of 1 and moves the index to 2. Both waits then end with index 2, so the goal of 5 is
// never used and 0 is reported twice.
TEST_F(LevelPacks, AMergeDuringTheWaitCountsForTheNewPackButMeetsTheOldGoalAndMovesOnTwice) {
  leveltest::BusRecorder bus;
  Level& level = PlaceLevel(LevelJson(R"([{"merges": 1}, {"merges": 5}, {"merges": 7}])", ""));
  CentralBus::Raise(MergeEvent{});
  engine.StepSeconds(0.3);
  CentralBus::Raise(MergeEvent{});
  EXPECT_EQ(level.PackIndex(), 2);
  EXPECT_EQ(bus.progress, (std::vector<float>{1.0f, 1.0f}));
  // The second wait ends about 1.1 s after the first merge; stepping to 1.3 s covers both.
  engine.StepSeconds(1.0);
  EXPECT_EQ(level.MergeGoal(), 7) << "both routines read the index as it is when they end";
  EXPECT_EQ(bus.progress, (std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f}));
}

// The first report would be 1 / 0 and the one after the wait 0 / 0, so a plain division would give
// infinity and then NaN. Both have to come out as exactly 1.
TEST_F(LevelPacks, AGoalOfNothingIsReportedAsMetAndIsReachedByTheFirstMerge) {
  leveltest::BusRecorder bus;
  // After the one pack, nothing is left to merge: the estimate is 0 as well.
  Level& level = PlaceLevel(LevelJson(R"([{"merges": 0}])", ""));
  EXPECT_EQ(level.MergeGoal(), 0);
  CentralBus::Raise(MergeEvent{});
  EXPECT_EQ(level.PackIndex(), 1);
  engine.StepSeconds(0.9);
  EXPECT_EQ(level.MergeGoal(), 0);
  ASSERT_EQ(bus.progress.size(), 2u);
  for (float value : bus.progress) {
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(value, 1.0f);
  }
}

TEST_F(LevelPacks, ADestroyedLevelHearsNoMoreMergesAndItsWaitingRoutineSetsNoGoal) {
  leveltest::BusRecorder bus;
  Level& level = PlaceLevel(LevelJson(R"([{"merges": 1}, {"merges": 4}])", ""));
  CentralBus::Raise(MergeEvent{});
  // The level goes while its 0.8 s wait is running. Had the routine lived on, a second progress
  // value of 0 would appear within the next second.
  level.Owner().Destroy();
  engine.StepSeconds(1.0);
  CentralBus::Raise(MergeEvent{});
  CentralBus::Raise(ItemCompleteEvent{});
  EXPECT_EQ(bus.progress, (std::vector<float>{1.0f}));
  EXPECT_TRUE(bus.doneTimes.empty());
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

class LevelGoalEstimate : public leveltest::LevelWorld {};

// An empty pack list puts index 0 past its end at once, so the first goal is already the estimate.
// For two balls and a block, the balls make one merge and their resulting block pairs with the
// live one for a second, giving 2.
TEST_F(LevelGoalEstimate, PastThePackListTheGoalIsTheNumberOfMergesTheItemsStillAllow) {
  struct Case {
    const char* name;
    std::vector<const char*> templates;
    int expected;
  };
  const Case cases[] = {
      {"four balls: two blocks, which are one template and never pair", {"ball", "ball", "ball", "ball"}, 2},
      {"two balls and a block: the result template pairs with the live block", {"ball", "ball", "block"}, 2},
      {"the parts of one bicycle", {"parts/frame", "parts/wheel", "parts/wheel", "parts/seat"}, 2},
      {"items that merge with nothing", {"ball", "ring", "parts/hat"}, 0},
      {"finished items take no part (no result)", {"spire", "spire", "pill"}, 0},
      {"an unbuilt composite's parts are slots, not items", {"bicycle", "snowman"}, 0},
      {"a part and a stand of its composite (which has no result)", {"parts/wheel", "bicycle"}, 0},
      {"no items at all", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string children;
    // Items stand one unit apart from x = -2, so four of them reach x = 1.
    float x = -2.0f;
    for (const char* t : c.templates) {
      if (!children.empty()) children += ",";
      children += ItemEntry(t, std::string("items/") + t + ".json", {x, 0.5f, 0.0f});
      x += 1.0f;
    }
    // No packs: the very first goal is the estimate, made before the composites set themselves up.
    Level& level = PlaceLevel(LevelJson("[]", children));
    EXPECT_EQ(level.MergeGoal(), c.expected);
    EXPECT_EQ(level.GoalEstimate(), c.expected) << "the same once the composites are set up";
    // The level is removed and a frame run before the next case, so that its items are gone when
    // the next level is placed.
    level.Owner().Destroy();
    engine.Step();
  }
}

// B is active itself but sits under an inactive parent. If it counted, the two balls would make a
// pair and the goal would be 1.
TEST_F(LevelGoalEstimate, InactiveItemsAreLeftOut) {
  Level& level = PlaceLevel(LevelJson("[]", ItemEntry("A", "items/ball.json") + "," +
                                                R"({"name": "Hidden", "active": false, "children": [)" +
                                                ItemEntry("B", "items/ball.json") + "]}"));
  EXPECT_EQ(level.MergeGoal(), 0);
}

class LevelEnd : public leveltest::LevelWorld {
 protected:
  // Gives null both when no item has this name and when the item is not a composite.
  ItemComplex* Composite(const char* name) { return dynamic_cast<ItemComplex*>(FindItem(name)); }
  engine::SceneObject* Confetti(Level& level) {
    // The search includes inactive objects, because the confetti starts switched off and would not
    // be found otherwise.
    ConfettiHat* hat = level.Owner().GetComponentInChildren<ConfettiHat>(true);
    return hat ? &hat->Owner() : nullptr;
  }
};

TEST_F(LevelEnd, WhenOnlyCompositesRemainAFinishedItemEndsTheLevelAndTheConfettiComesOn) {
  leveltest::BusRecorder bus;
  // The stands are incomplete composites: only their class counts.
  Level& level = PlaceLevel(LevelJson("[]", ItemEntry("Bike", "items/bicycle.json", {-1, 0.2f, 0}) + "," +
                                                ItemEntry("Snowman", "items/snowman.json", {1, 0.2f, 0}) +
                                                "," + leveltest::kConfettiEntry));
  ASSERT_NE(Confetti(level), nullptr);
  EXPECT_FALSE(Confetti(level)->ActiveSelf());
  ASSERT_FALSE(Composite("Bike")->IsComplete());

  // The bicycle is reported as finished although it is not complete; the level ends because both
  // remaining items are composites.
  CentralBus::Raise(ItemCompleteEvent{{}, Composite("Bike")});
  EXPECT_EQ(bus.doneTimes.size(), 1u);
  EXPECT_TRUE(Confetti(level)->ActiveInHierarchy());
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(LevelEnd, AFinishedPlainItemIsSentAwayButStaysAndKeepsTheLevelGoing) {
  leveltest::BusRecorder bus;
  Level& level = PlaceLevel(LevelJson("[]", ItemEntry("Spire", "items/spire.json", {0, 0.5f, 0}) + "," +
                                                ItemEntry("Bike", "items/bicycle.json", {-1, 0.2f, 0}) + "," +
                                                leveltest::kConfettiEntry));
  AItem* spire = FindItem("Spire");
  // A body left to the physics could fall during the wait and spoil the position check below.
  spire->Body()->SetKinematic(true);  // as the merge leaves a finished item, on show
  const glm::vec3 before = spire->GetTransform().Position();
  CentralBus::Raise(ItemCompleteEvent{{}, spire});
  EXPECT_TRUE(bus.doneTimes.empty());

  engine.StepSeconds(0.35);
  EXPECT_NEAR(glm::length(spire->GetTransform().Position() - before), 0.0f, 0.05f) << "it waits 0.4 s";
  // This brings the total to 0.7 s, leaving about 0.3 s after the wait for the move to the shelf
  // and the scaling.
  engine.StepSeconds(0.35);
  EXPECT_NEAR(glm::length(spire->GetTransform().Position() - DisplayPlaces::ShelfPlace(0)), 0.0f, 1e-3f);
  EXPECT_NEAR(spire->GetTransform().LocalScale().x, Level::kAwayScale, 1e-4f);
  EXPECT_TRUE(spire->Owner().ActiveInHierarchy());

  CentralBus::Raise(ItemCompleteEvent{{}, FindItem("Bike")});
  EXPECT_TRUE(bus.doneTimes.empty()) << "the plain item is still in play";
  EXPECT_FALSE(Confetti(level)->ActiveSelf());
}

// With no confetti object to switch on, the level must still report its end once, and log neither
// an error nor a warning.
TEST_F(LevelEnd, ALevelWithoutConfettiIsDoneQuietly) {
  leveltest::BusRecorder bus;
  PlaceLevel(LevelJson("[]", ItemEntry("Bike", "items/bicycle.json")));
  CentralBus::Raise(ItemCompleteEvent{{}, FindItem("Bike")});
  EXPECT_EQ(bus.doneTimes.size(), 1u);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  EXPECT_TRUE(engine.Log().Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
