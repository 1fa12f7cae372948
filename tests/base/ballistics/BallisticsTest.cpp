/*
 * Checks the ballistic solvers by flying their answers: ClosestApproach steps shot and target
 * through time with the returned velocity and gravity, and a solution passes when the two come
 * within 0.02 of each other, which keeps the tests independent of the solvers' algebra. The arc
 * solvers fix the launch speed, the lateral ones fix the ground speed and return the gravity to
 * use. The tests also pin the number and order of solutions and what the outputs hold when there
 * is none. Height is y, and positive gravity pulls down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <limits>

#include "base/ballistics/Ballistics.h"

namespace {

// Where a shot fired with `velocity` from `from` passes closest to a target starting at `target`
// and moving at `targetVelocity`, sampled every 0.1 ms of the first `horizon` seconds.
struct Approach {
  float distance;
  float time;
};

// Tries every sample rather than solving for the minimum. At a closing speed of 20 per second,
// samples 0.1 ms apart lie 0.002 apart in space, far below the 0.02 the tests allow. A meeting
// later than the horizon would be missed.
Approach ClosestApproach(glm::vec3 from, glm::vec3 velocity, float gravity, glm::vec3 target,
                         glm::vec3 targetVelocity, float horizon = 12.0f) {
  // If the velocity is NaN, every distance is NaN and no comparison succeeds, so this largest
  // float stays and the caller's distance check fails.
  Approach best{std::numeric_limits<float>::max(), 0.0f};
  constexpr int kSteps = 120000;
  for (int i = 0; i <= kSteps; ++i) {
    // Computed from the index in double, not summed, so rounding does not build up over the steps.
    const double t = double(horizon) * i / kSteps;
    const double px = from.x + velocity.x * t;
    const double py = from.y + velocity.y * t - 0.5 * gravity * t * t;
    const double pz = from.z + velocity.z * t;
    const double dx = px - (target.x + targetVelocity.x * t);
    const double dy = py - (target.y + targetVelocity.y * t);
    const double dz = pz - (target.z + targetVelocity.z * t);
    const float distance = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (distance < best.distance) best = {distance, static_cast<float>(t)};
  }
  return best;
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BallisticRange, FortyFiveDegreeShotLandsAtTheRange) {
  const struct {
    const char* name;
    float speed;
    float gravity;
    float height;
    float expected;  // < 0: only check by flight
  } cases[] = {
      {"level ground", 10.0f, 10.0f, 0.0f, 10.0f},
      {"earth gravity", 20.0f, 9.81f, 0.0f, 400.0f / 9.81f},
      {"launched from above", 10.0f, 10.0f, 5.0f, -1.0f},
      {"launched from below", 15.0f, 9.81f, -3.0f, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float range = Ballistics::ballistic_range(c.speed, c.gravity, c.height);
    // Level ground has the closed form speed squared over gravity, 10 * 10 / 10 = 10; with a
    // launch height the test relies on the flight alone.
    if (c.expected >= 0.0f) {
      EXPECT_NEAR(range, c.expected, 1e-4f);
    }
    // Flying out at 45 degrees, the shot is back at the landing plane when it has covered the range.
    const float along = c.speed * std::sqrt(0.5f);
    const float t = range / along;
    EXPECT_NEAR(c.height + along * t - 0.5f * c.gravity * t * t, 0.0f, 1e-3f);
  }
}

TEST(BallisticArcStationary, SolutionsHaveTheLaunchSpeedAndHitTheTarget) {
  const glm::vec3 origin(0.0f);
  const struct {
    const char* name;
    glm::vec3 from;
    float speed;
    glm::vec3 target;
    float gravity;
    // On level ground a shot covers at most speed squared over gravity, so distance 10 under
    // gravity 10 has one solution at speed 10, two at 11 (reach 12.1) and none at 9 (reach 8.1).
    // Straight up the limit is half of that: 20 at speed 20, but 1.25 at speed 5, short of the
    // target at 5.
    int count;
  } cases[] = {
      {"at the edge of reach", origin, 10.0f, {10, 0, 0}, 10.0f, 1},
      {"within reach", origin, 11.0f, {10, 0, 0}, 10.0f, 2},
      {"out of reach", origin, 9.0f, {10, 0, 0}, 10.0f, 0},
      {"higher target, diagonal", {1, 2, 3}, 18.0f, {-9, 6, 13}, 9.81f, 2},
      {"lower target", {0, 10, 0}, 12.0f, {0, 0, 15}, 9.81f, 2},
      {"straight above", origin, 20.0f, {0, 5, 0}, 10.0f, 1},
      {"straight above, too high", origin, 5.0f, {0, 5, 0}, 10.0f, 0},
      {"straight below, down or up and back", origin, 20.0f, {0, -5, 0}, 10.0f, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 s[2];
    const int n = Ballistics::solve_ballistic_arc(c.from, c.speed, c.target, c.gravity, s[0], s[1]);
    ASSERT_EQ(n, c.count);
    // The solver must write zeros to the outputs it does not count.
    for (int i = n; i < 2; ++i) EXPECT_EQ(s[i], glm::vec3(0.0f)) << "unused output " << i;
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << "solution " << i);
      EXPECT_NEAR(glm::length(s[i]), c.speed, 1e-3f * c.speed);
      EXPECT_LT(ClosestApproach(c.from, s[i], c.gravity, c.target, glm::vec3(0.0f)).distance, 0.02f);
    }
    // Both solutions have the same speed, so the smaller vertical part is the flatter shot. For
    // the target straight below that means -20 before +20: down first, then up and back.
    if (n == 2) {
      EXPECT_LT(s[0].y, s[1].y) << "the flat shot comes first";
    }
  }
}

TEST(BallisticArcStationary, EdgeOfReachIsTheFortyFiveDegreeShot) {
  glm::vec3 s0;
  glm::vec3 s1;
  ASSERT_EQ(Ballistics::solve_ballistic_arc(glm::vec3(0.0f), 10.0f, {10, 0, 0}, 10.0f, s0, s1), 1);
  ExpectVec(s0, {7.0710678f, 7.0710678f, 0.0f}, 1e-5f);
}

struct MovingCase {
  const char* name;
  glm::vec3 from;
  float speed;
  glm::vec3 target;
  glm::vec3 velocity;
  float gravity;
  int count;
};

// ClosestApproach moves the target along with the shot, so crossing the target's path at another
// time does not pass. In the two rows without solutions the target flees at 50 from a shot of 10,
// or stands 40 away when speed 10 under gravity 10 carries only 10.
TEST(BallisticArcMoving, SolutionsFlownInTimeMeetTheMovingTarget) {
  const MovingCase cases[] = {
      {"running away along x", {0, 0, 0}, 20.0f, {20, 0, 0}, {2, 0, 0}, 9.81f, 2},
      {"crossing towards the gun", {0, 1, 0}, 25.0f, {30, 5, 10}, {-3, 0, 1}, 9.81f, 2},
      {"rising", {0, 0, 0}, 20.0f, {15, 0, 5}, {0, 4, 0}, 9.81f, 2},
      {"falling from above", {2, 0, -1}, 15.0f, {-6, 12, 4}, {1, -2, 0.5f}, 9.81f, 2},
      {"too fast to catch", {0, 0, 0}, 10.0f, {10, 0, 0}, {50, 0, 0}, 9.81f, 0},
      {"too far to reach", {0, 0, 0}, 10.0f, {40, 0, 0}, {0, 0, 1}, 10.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 s[2];
    const int n =
        Ballistics::solve_ballistic_arc(c.from, c.speed, c.target, c.velocity, c.gravity, s[0], s[1]);
    ASSERT_EQ(n, c.count);
    for (int i = n; i < 2; ++i) EXPECT_EQ(s[i], glm::vec3(0.0f)) << "unused output " << i;
    float meetings[2] = {0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << "solution " << i);
      EXPECT_NEAR(glm::length(s[i]), c.speed, 1e-3f * c.speed);
      const Approach approach = ClosestApproach(c.from, s[i], c.gravity, c.target, c.velocity);
      EXPECT_LT(approach.distance, 0.02f);
      meetings[i] = approach.time;
    }
    if (n == 2) {
      EXPECT_LT(meetings[0], meetings[1]) << "the earlier meeting comes first";
    }
  }
}

// With zero velocity the moving overload must agree with the still one, order included. One orders
// by meeting time and the other by vertical speed, but for a still target the flatter shot also
// arrives first.
TEST(BallisticArcMoving, ResultingTargetGivesTheStationarySolutions) {
  const glm::vec3 from(1.0f, 0.5f, -2.0f);
  const glm::vec3 target(12.0f, 3.0f, 4.0f);
  glm::vec3 still[2];
  glm::vec3 moving[2];
  const int n = Ballistics::solve_ballistic_arc(from, 16.0f, target, 9.81f, still[0], still[1]);
  ASSERT_EQ(n, 2);
  ASSERT_EQ(
      Ballistics::solve_ballistic_arc(from, 16.0f, target, glm::vec3(0.0f), 9.81f, moving[0], moving[1]), n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    ExpectVec(moving[i], still[i], 1e-3f);
  }
}

// Gravity is an output here. Going 10 across at 5 takes 2 s, so height 5 is due after 1 s: up - g
// / 2 = 5 and 2 * up - 2 * g = 0 give up = g = 10.
TEST(BallisticArcLateral, KnownShotTakesTwoSecondsUnderGravityTen) {
  glm::vec3 fire;
  float gravity = 0.0f;
  ASSERT_TRUE(
      Ballistics::solve_ballistic_arc_lateral(glm::vec3(0.0f), 5.0f, {10, 0, 0}, 5.0f, fire, gravity));
  EXPECT_FLOAT_EQ(gravity, 10.0f);
  ExpectVec(fire, {5.0f, 10.0f, 0.0f}, 1e-5f);
}

TEST(BallisticArcLateral, ArcPassesTheHeightHalfWayAndLandsOnTheTarget) {
  const struct {
    const char* name;
    glm::vec3 from;
    float lateralSpeed;
    glm::vec3 target;
    float maxHeight;
  } cases[] = {
      {"level", {0, 0, 0}, 5.0f, {10, 0, 0}, 5.0f},
      {"diagonal and higher target", {1, 1, 1}, 8.0f, {-7, 4, 9}, 9.0f},
      {"from a tower", {0, 20, 0}, 6.0f, {0, 0, 18}, 22.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 fire;
    float gravity = 0.0f;
    ASSERT_TRUE(Ballistics::solve_ballistic_arc_lateral(c.from, c.lateralSpeed, c.target, c.maxHeight, fire,
                                                        gravity));
    EXPECT_NEAR(glm::length(glm::vec3(fire.x, 0.0f, fire.z)), c.lateralSpeed, 1e-4f);
    const float flight =
        glm::length(glm::vec3(c.target.x - c.from.x, 0.0f, c.target.z - c.from.z)) / c.lateralSpeed;
    // maxHeight is an absolute height at half the flight time, which is the peak only when launch
    // and target are level. From the tower the solution is gravity 10.67 and upward speed 9.33: at
    // 22 after 1.5 s, but highest, about 24.1, after 0.875 s.
    const float half = flight / 2.0f;
    EXPECT_NEAR(c.from.y + fire.y * half - 0.5f * gravity * half * half, c.maxHeight, 1e-3f);
    EXPECT_LT(ClosestApproach(c.from, fire, gravity, c.target, glm::vec3(0.0f)).distance, 0.02f);
  }
}

TEST(BallisticArcLateral, TargetStraightAboveOrBelowHasNoSolution) {
  for (const glm::vec3 target : {glm::vec3(2, 9, 3), glm::vec3(2, -4, 3)}) {
    // With no ground distance to cover, a fixed ground speed gives no flight time. Both outputs
    // start non-zero to show that failure overwrites them, gravity with NaN and the velocity with
    // zeros.
    glm::vec3 fire(1.0f);
    float gravity = 1.0f;
    EXPECT_FALSE(Ballistics::solve_ballistic_arc_lateral({2, 0, 3}, 5.0f, target, 10.0f, fire, gravity));
    EXPECT_TRUE(std::isnan(gravity));
    EXPECT_EQ(fire, glm::vec3(0.0f));
  }
}

TEST(BallisticArcLateralMoving, CatchableTargetsAreMetAtTheImpactPoint) {
  const struct {
    const char* name;
    glm::vec3 from;
    float lateralSpeed;
    glm::vec3 target;
    glm::vec3 velocity;
    float heightOffset;
    bool solvable;
  } cases[] = {
      {"running away slower than the shot", {0, 0, 0}, 10.0f, {20, 0, 0}, {3, 0, 0}, 4.0f, true},
      {"running away faster than the shot", {0, 0, 0}, 10.0f, {20, 0, 0}, {12, 0, 0}, 4.0f, false},
      {"coming closer", {0, 0, 0}, 6.0f, {20, 2, 10}, {-4, 0, -1}, 3.0f, true},
      {"faster but coming closer", {0, 0, 0}, 6.0f, {30, 0, 0}, {-9, 0, 2}, 3.0f, true},
      {"climbing while it runs", {0, 1, 0}, 10.0f, {15, 0, -5}, {2, 1.5f, 1}, 2.0f, true},
      // The target's ground speed equals the shot's: the meeting time comes from a linear equation.
      {"as fast as the shot, coming closer", {0, 0, 0}, 5.0f, {20, 0, 0}, {-3, 0, 4}, 2.0f, true},
      {"as fast as the shot, running away", {0, 0, 0}, 5.0f, {20, 0, 0}, {3, 0, 4}, 2.0f, false},
  };
  // Whether a target can be caught depends on ground motion alone. Fleeing at 3 from a shot of 10,
  // a lead of 20 closes in 20 / 7 = 2.86 s; at 12 it never closes. With equal speeds, 25t² = 400 -
  // 120t + 25t² leaves t = 3.33 for the target coming closer, and a negative time for the one
  // running away.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 fire(1.0f);
    float gravity = 1.0f;
    glm::vec3 impact(1.0f);
    const bool solved = Ballistics::solve_ballistic_arc_lateral(c.from, c.lateralSpeed, c.target, c.velocity,
                                                                c.heightOffset, fire, gravity, impact);
    ASSERT_EQ(solved, c.solvable);
    // Failure leaves gravity at 0 here, where the still-target overload gives NaN, so the return
    // value is the one test that fits both.
    if (!solved) {
      EXPECT_EQ(fire, glm::vec3(0.0f));
      EXPECT_EQ(gravity, 0.0f);
      EXPECT_EQ(impact, glm::vec3(0.0f));
      continue;
    }
    EXPECT_NEAR(glm::length(glm::vec3(fire.x, 0.0f, fire.z)), c.lateralSpeed, 1e-4f);
    const Approach approach = ClosestApproach(c.from, fire, gravity, c.target, c.velocity);
    EXPECT_LT(approach.distance, 0.02f);
    ExpectVec(impact, c.target + c.velocity * approach.time, 0.02f);
    // Half way the arc stands height offset above the higher of launch and impact.
    const float half = approach.time / 2.0f;
    EXPECT_NEAR(c.from.y + fire.y * half - 0.5f * gravity * half * half,
                std::max(c.from.y, impact.y) + c.heightOffset, 2e-3f);
  }
}

}  // namespace
