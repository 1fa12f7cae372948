/*
 * Checks a trail that records positions and answers where a point lies a given distance back from
 * the newest one, measured along the path. Points go in through AddPosition, lookups come out of
 * GetPositionFromEnd, and most tests compare a table of distances with positions worked out by
 * hand. The ring holds a limited number of points while the length goes on growing, so the
 * reachable window and the reported length can differ. The last test loads the component from
 * scene data, where the others add it from code.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/trail/Follow.h"
#include "base/trail/TrailTypes.h"
#include "engine/core/Log.h"
#include "engine/testing/TestEngine.h"

namespace {

using Tovik::Base::Follow;

struct Lookup {
  const char* name;
  float distance;
  glm::vec3 expected;
};

// Compares each axis with a small tolerance, because interpolated positions carry float rounding.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Distances run backwards from the newest point, so 0 is the end of the trail and larger values
// lie nearer its start.
void ExpectLookups(const Follow& follow, const std::vector<Lookup>& lookups) {
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.name);
    ExpectNear(follow.GetPositionFromEnd(l.distance), l.expected);
  }
}

/// Each trail is a component on an object of a test scene, as in the game.
class FollowTrail : public ::testing::Test {
 protected:
  // Makes a new object each time, so one test can hold several independent trails.
  Follow& MakeTrail() { return *engine.Create("Mover")->AddComponent<Follow>(); }
  engine::TestEngine engine;
};

// Adds nothing to the fixture; it only groups the capacity tests under a name of their own.
class FollowCapacity : public FollowTrail {};

// The legs are 3 and 4 long, 7 in all. Going back 5 uses up the whole second leg and 1 of the
// first, from (3,0,0) to (2,0,0); going back 3.5 stops at y = 4 - 3.5 = 0.5. Distances below 0 or
// above 7 are clamped to the nearest end.
TEST_F(FollowTrail, PositionsBehindTheEndAreInterpolatedAlongThePath) {
  Follow& follow = MakeTrail();
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, 0, 0), glm::vec3(3, 4, 0)}) follow.AddPosition(p);

  EXPECT_FLOAT_EQ(follow.GetLength(), 7.0f);
  ExpectLookups(follow, {
                            {"on the last segment", 2.0f, {3, 2, 0}},
                            {"on the first segment", 5.0f, {2, 0, 0}},
                            {"just past a corner", 3.5f, {3, 0.5f, 0}},
                            {"exactly at a corner", 4.0f, {3, 0, 0}},
                            {"the whole path", 7.0f, {0, 0, 0}},
                            {"beyond the start", 100.0f, {0, 0, 0}},
                            {"zero", 0.0f, {3, 4, 0}},
                            {"negative", -1.0f, {3, 4, 0}},
                        });
}

// The repeats add two segments of length 0 at the end. A lookup has to pass over them without
// dividing by their length: 1.0 back still lands halfway along the only real segment.
TEST_F(FollowTrail, RepeatedPositionsAddZeroLengthSegments) {
  Follow& follow = MakeTrail();
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 0, 0), glm::vec3(2, 0, 0), glm::vec3(2, 0, 0)})
    follow.AddPosition(p);

  EXPECT_FLOAT_EQ(follow.GetLength(), 2.0f);
  ExpectLookups(follow,
                {{"zero", 0.0f, {2, 0, 0}}, {"halfway", 1.0f, {1, 0, 0}}, {"start", 2.0f, {0, 0, 0}}});
}

// With a total length of 0, any distance gives the one position, even when several equal points
// are stored.
TEST_F(FollowTrail, ASinglePointOrAStillMoverAnswersItsOnePosition) {
  Follow& single = MakeTrail();
  single.AddPosition({1, 2, 3});
  EXPECT_FLOAT_EQ(single.GetLength(), 0.0f);
  ExpectLookups(single, {{"single, zero", 0.0f, {1, 2, 3}}, {"single, far", 50.0f, {1, 2, 3}}});

  Follow& still = MakeTrail();
  for (int i = 0; i < 5; ++i) still.AddPosition({4, 0, 4});
  ExpectLookups(still, {{"still, zero", 0.0f, {4, 0, 4}}, {"still, far", 50.0f, {4, 0, 4}}});
}

// Point 1000 overwrites point 0, so x = 1 is the oldest left and only 999 units can be reached,
// although the length still says 1000. Going back 998.5 gives 1000 - 998.5 = 1.5, and anything
// beyond 999 stays at x = 1.
TEST_F(FollowTrail, AWrappedRingAnswersNoFurtherBackThanTheOldestStoredPoint) {
  Follow& follow = MakeTrail();
  for (int i = 0; i <= 1000; ++i) follow.AddPosition({static_cast<float>(i), 0, 0});  // 1001 points

  EXPECT_EQ(follow.Count(), 1000);
  EXPECT_FLOAT_EQ(follow.GetLength(), 1000.0f);  // counts the overwritten first segment too
  ExpectLookups(follow, {
                            {"newest", 0.0f, {1000, 0, 0}},
                            {"across the wrap of the slots", 0.5f, {999.5f, 0, 0}},
                            {"inside the stored window", 998.5f, {1.5f, 0, 0}},
                            {"the oldest stored point", 999.0f, {1, 0, 0}},
                            {"past the stored window", 2000.0f, {1, 0, 0}},
                        });
}

TEST_F(FollowTrail, ResetStartsThePathAgainAtLengthZero) {
  Follow& follow = MakeTrail();
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(5, 0, 0)}) follow.AddPosition(p);
  follow.Reset();
  EXPECT_FLOAT_EQ(follow.GetLength(), 0.0f);
  EXPECT_EQ(follow.Count(), 0);

  // The first point after a reset starts a new path: the gap from (5,0,0) to here is not counted
  // as a segment.
  follow.AddPosition({10, 0, 0});
  EXPECT_FLOAT_EQ(follow.GetLength(), 0.0f);
  follow.AddPosition({10, 1, 0});
  EXPECT_FLOAT_EQ(follow.GetLength(), 1.0f);
  ExpectLookups(follow, {{"the old points are not reached", 5.0f, {10, 0, 0}}});
}

TEST_F(FollowTrail, AnEmptyTrailHasNoPositionToGive) {
  Follow& follow = MakeTrail();
  EXPECT_FLOAT_EQ(follow.GetLength(), 0.0f);
  // The zero vector is also a valid position, so only the logged error tells an empty trail from
  // one at the origin.
  EXPECT_EQ(follow.GetPositionFromEnd(1.0f), glm::vec3(0.0f));
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Error, "Follow::GetPositionFromEnd(): the trail is empty"));
}

TEST_F(FollowCapacity, StartsAtOneThousandAndAcceptsOnlyOneToOneThousand) {
  Follow& follow = MakeTrail();
  EXPECT_EQ(follow.Capacity(), 1000);

  struct Case {
    const char* name;
    int requested;
    int expected;
    bool refused;
  };
  const Case cases[] = {
      {"zero", 0, 1000, true},
      {"negative", -5, 1000, true},
      {"more than the ring", 1001, 1000, true},
      {"the smallest", 1, 1, false},
      {"the largest", 1000, 1000, false},
      {"in between", 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the messages of earlier cases, which would otherwise make an accepted request look
    // refused.
    engine.Log().Clear();
    Follow& f = MakeTrail();
    f.SetCapacity(c.requested);
    // A refused request leaves the capacity at its starting 1000; it is not clamped to the nearest
    // allowed value.
    EXPECT_EQ(f.Capacity(), c.expected);
    EXPECT_EQ(engine.Log().Contains(engine::LogLevel::Error, "Follow::SetCapacity()"), c.refused);
  }
}

// Of z = 0 to 4, the three newest points 2, 3 and 4 remain. Lookups therefore stop 2 units back at
// z = 2, while the length keeps all 4 units travelled.
TEST_F(FollowCapacity, ASmallerRingKeepsOnlyThatManyPointsButTheWholeLength) {
  Follow& follow = MakeTrail();
  follow.SetCapacity(3);
  for (int i = 0; i < 5; ++i) follow.AddPosition({0, 0, static_cast<float>(i)});

  EXPECT_EQ(follow.Count(), 3);
  EXPECT_FLOAT_EQ(follow.GetLength(), 4.0f);
  ExpectLookups(
      follow, {{"oldest kept", 2.0f, {0, 0, 2}}, {"past it", 4.0f, {0, 0, 2}}, {"newest", 0.0f, {0, 0, 4}}});
}

TEST(FollowComponent, ALeaderRecordingEachFrameIsTrailedAtAFixedDistance) {
  // The scene below names Follow in its JSON, so the type is registered before it is loaded.
  Tovik::Base::RegisterTrailTypes();
  engine::TestEngine engine;
  std::vector<engine::SceneObject*> roots =
      engine.LoadSceneJson(R"({"objects": [{"name": "Leader", "components": [{"type": "Follow"}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* follow = roots.front()->GetComponent<Follow>();
  ASSERT_NE(follow, nullptr);

  // Records 21 points spaced 0.5 apart, from x = 0 to x = 10, so 2 units behind the leader is x =
  // 8.
  for (int frame = 0; frame <= 20; ++frame) follow->AddPosition({0.5f * frame, 0, 0});
  ExpectNear(follow->GetPositionFromEnd(2.0f), {8, 0, 0});
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
