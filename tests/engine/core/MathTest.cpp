/*
 * Checks the rotation, matrix and scalar helpers of engine::Math against values worked out by hand
 * and against properties such as unit length and range. Many tests are tables: a local struct
 * describes a case, a loop runs the rows, and SCOPED_TRACE puts the row's name into a failure
 * message. The helpers at the top return an AssertionResult, so a failed check prints the values
 * it compared. Rotations are mostly judged by what they do to the axes, because q and -q are the
 * same turn. The last test uses several helpers together, the way a game would.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <random>
#include <string>

namespace {

namespace Math = engine::Math;
using glm::quat;
using glm::vec3;

constexpr vec3 kLeft{-1.0f, 0.0f, 0.0f};
constexpr vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr vec3 kBack{0.0f, 0.0f, -1.0f};
// The constructor takes w first, so this is no turn at all.
const quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

std::string Show(vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult VecNear(vec3 actual, vec3 expected, float tolerance = 1e-5f) {
  // Measures the distance between the points, not each axis. A NaN makes the comparison false and
  // so fails the check.
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

// Two rotations are the same when they turn the three axes alike. This does not lean on
// Math::Angle, so the tests of Angle can use it too.
::testing::AssertionResult SameRotation(const quat& actual, const quat& expected, float tolerance = 1e-5f) {
  // Keeps the largest distance between where the two rotations send an axis, so one axis out of
  // place is enough to fail.
  float gap = 0.0f;
  for (vec3 axis : {Math::Right, Math::Up, Math::Forward}) {
    gap = std::max(gap, glm::length(actual * axis - expected * axis));
  }
  if (gap <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ: forward goes to " << Show(actual * Math::Forward)
                                       << " not " << Show(expected * Math::Forward) << ", up goes to "
                                       << Show(actual * Math::Up) << " not " << Show(expected * Math::Up);
}

::testing::AssertionResult IsUnit(const quat& q) {
  if (std::fabs(glm::length(q) - 1.0f) <= 1e-6f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "length " << glm::length(q);
}

::testing::AssertionResult AnglesInRange(vec3 degrees) {
  for (int i = 0; i < 3; ++i) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // reported too. The upper end is excluded: 360 has to come back as 0.
    if (!(degrees[i] >= 0.0f && degrees[i] < 360.0f)) {
      return ::testing::AssertionFailure() << Show(degrees) << " has an angle outside [0, 360)";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatrixNear(const glm::mat4& actual, const glm::mat4& expected,
                                      float tolerance = 1e-5f) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      // glm indexes matrices by column first, then row, so column 3 holds the translation.
      if (std::fabs(actual[c][r] - expected[c][r]) > tolerance) {
        return ::testing::AssertionFailure() << "entry column " << c << " row " << r << " is " << actual[c][r]
                                             << ", expected " << expected[c][r];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// --- Euler angles ---

TEST(EulerAngles, NinetyDegreeTurnsMatchTheWorldAxes) {
  struct Case {
    const char* name;
    vec3 euler;
    vec3 input;
    vec3 expected;
  };
  const Case cases[] = {
      {"yaw turns forward to right", {0, 90, 0}, Math::Forward, Math::Right},
      {"yaw turns right to back", {0, 90, 0}, Math::Right, kBack},
      {"negative yaw turns forward to left", {0, -90, 0}, Math::Forward, kLeft},
      {"pitch turns forward to down", {90, 0, 0}, Math::Forward, kDown},
      {"pitch turns up to forward", {90, 0, 0}, Math::Up, Math::Forward},
      {"roll turns right to up", {0, 0, 90}, Math::Right, Math::Up},
      {"roll keeps forward", {0, 0, 90}, Math::Forward, Math::Forward},
      {"half yaw turns forward to back", {0, 180, 0}, Math::Forward, kBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(VecNear(Math::FromEuler(c.euler) * c.input, c.expected));
  }
}

TEST(EulerAngles, ZThenXThenYOrder) {
  // Each case gives a different answer under any other order of the three turns.
  struct Case {
    const char* name;
    vec3 euler;
    vec3 input;
    vec3 expected;
  };
  const Case cases[] = {
      {"pitch before yaw: forward goes down and stays down", {90, 90, 0}, Math::Forward, kDown},
      {"roll before pitch: right goes up, then forward", {90, 0, 90}, Math::Right, Math::Forward},
      {"roll before yaw: right goes up and stays up", {0, 90, 90}, Math::Right, Math::Up},
      {"all three: right goes up, forward, then right", {90, 90, 90}, Math::Right, Math::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(VecNear(Math::FromEuler(c.euler) * c.input, c.expected));
  }

  // Angles with no symmetry between them, so swapped axes or a wrong sign cannot cancel out.
  const vec3 odd{37.0f, -122.0f, 251.0f};
  // In a quaternion product the right factor turns first: z, then x, then y.
  quat expected = Math::AngleAxis(odd.y, Math::Up) * Math::AngleAxis(odd.x, Math::Right) *
                  Math::AngleAxis(odd.z, Math::Forward);
  EXPECT_TRUE(SameRotation(Math::FromEuler(odd), expected));
}

TEST(EulerAngles, ToEulerGivesBackPlainAnglesInZeroTo360) {
  struct Case {
    const char* name;
    vec3 euler;
    // Angles from 0 up to 360. A pitch of -80 is expected as 280, and a yaw of 370 as 10.
    vec3 expected;
  };
  const Case cases[] = {
      {"identity", {0, 0, 0}, {0, 0, 0}},
      {"all three below ninety", {30, 45, 60}, {30, 45, 60}},
      {"negative pitch", {-30, 0, 0}, {330, 0, 0}},
      {"negative yaw", {0, -90, 0}, {0, 270, 0}},
      {"negative roll", {0, 0, -45}, {0, 0, 315}},
      {"whole turns drop out", {10, 370, 720}, {10, 10, 0}},
      {"large yaw and roll", {-80, 300, 200}, {280, 300, 200}},
      {"a hair below zero comes back as 0, not 360", {-1e-6f, -1e-6f, -1e-6f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vec3 out = Math::ToEuler(Math::FromEuler(c.euler));
    EXPECT_TRUE(AnglesInRange(out));
    // Compared by the shortest turn, so a result of 359.9999 counts as close to an expected 0;
    // that the value lies in the range is checked separately above.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Math::DeltaAngle(out[i], c.expected[i]), 0.0f, 1e-3f) << i;
  }
}

TEST(EulerAngles, RoundTripKeepsTheRotation) {
  const struct {
    const char* name;
    vec3 euler;
  } cases[] = {
      {"identity", {0, 0, 0}},
      {"general", {135, 45, -30}},
      {"pitch over the top", {180, 0, 0}},
      {"gimbal down", {90, 30, 40}},
      {"gimbal up", {-90, 30, 40}},
      {"gimbal written as 270", {270, 10, 0}},
      {"just short of gimbal", {89.99f, 20, 30}},
      {"just past gimbal", {90.01f, 20, 30}},
      {"a hair from gimbal", {-89.9999f, 200, 100}},
      {"several whole turns", {1000, -2000, 3000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    quat q = Math::FromEuler(c.euler);
    vec3 out = Math::ToEuler(q);
    // The angles themselves may differ from the input, since several triples describe one
    // rotation, for instance whenever the pitch went past 90. What has to survive is the rotation.
    EXPECT_TRUE(AnglesInRange(out));
    EXPECT_TRUE(SameRotation(Math::FromEuler(out), q));
  }
}

TEST(EulerAngles, RoundTripKeepsRandomRotations) {
  // A fixed seed repeats the same sequence on each run. The distributions are left to the standard
  // library, so another library may draw other angles.
  std::mt19937 generator(20240611u);
  std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
  std::uniform_int_distribution<int> gimbalSide(0, 1);
  for (int i = 0; i < 4000; ++i) {
    vec3 euler{angle(generator), angle(generator), angle(generator)};
    // Random draws would practically never hit a pitch of exactly 90 or -90, where yaw and roll
    // share an axis, so every fourth round sets it.
    if (i % 4 == 0) euler.x = gimbalSide(generator) ? 90.0f : -90.0f;  // a quarter at gimbal lock
    SCOPED_TRACE(Show(euler));
    quat q = Math::FromEuler(euler);
    vec3 out = Math::ToEuler(q);
    // Fatal checks stop at the first bad rotation instead of reporting up to 4000 of them; the
    // trace above names its angles.
    ASSERT_TRUE(AnglesInRange(out));
    ASSERT_TRUE(SameRotation(Math::FromEuler(out), q));
  }
}

TEST(EulerAngles, GimbalLockPutsTheWholeTurnIntoY) {
  // Pitched straight down, the roll turns about the same world axis as the yaw, against it.
  vec3 down = Math::ToEuler(Math::FromEuler({90, 30, 40}));
  EXPECT_NEAR(down.x, 90.0f, 1e-3f);
  // Looking down, the roll of 40 works against the yaw of 30: 30 - 40 is -10, written as 350.
  EXPECT_NEAR(down.y, 350.0f, 1e-3f);
  // Compared exactly: at gimbal lock the roll is set to zero, not computed.
  EXPECT_EQ(down.z, 0.0f);
  // Pitched straight up, the roll turns with the yaw.
  vec3 up = Math::ToEuler(Math::FromEuler({-90, 30, 40}));
  EXPECT_NEAR(up.x, 270.0f, 1e-3f);
  // Looking up, the two add: 30 + 40. The pitch of -90 is written as 270.
  EXPECT_NEAR(up.y, 70.0f, 1e-3f);
  EXPECT_EQ(up.z, 0.0f);
}

// The length of a quaternion and its overall sign do not change the turn, so neither may change
// the angles. A zero quaternion describes no turn and gives three zeros.
TEST(EulerAngles, ToEulerAcceptsQuaternionsOfAnyLength) {
  quat q = Math::FromEuler({20, 50, 70});
  vec3 expected = Math::ToEuler(q);
  EXPECT_TRUE(VecNear(Math::ToEuler(q * 3.0f), expected, 1e-3f));
  EXPECT_TRUE(VecNear(Math::ToEuler(-q), expected, 1e-3f));
  EXPECT_EQ(Math::ToEuler(quat(0, 0, 0, 0)), vec3(0.0f));
}

// --- Angle and axis ---

TEST(AngleAxis, TurnsAboutTheAxisGivenInAnyLength) {
  // The axis is five units long and still yields a plain quarter turn.
  EXPECT_TRUE(VecNear(Math::AngleAxis(90, {0, 5, 0}) * Math::Forward, Math::Right));
  EXPECT_TRUE(SameRotation(Math::AngleAxis(90, Math::Forward), Math::FromEuler({0, 0, 90})));
  quat diagonal = Math::AngleAxis(30, {1, 1, 0});
  EXPECT_TRUE(IsUnit(diagonal));
  // A vector along the axis must stay where it is, which shows the turn is really about the
  // diagonal.
  EXPECT_TRUE(VecNear(diagonal * vec3(1, 1, 0), vec3(1, 1, 0)));
  EXPECT_NEAR(Math::Angle(kIdentity, diagonal), 30.0f, 1e-4f);
  // A zero axis has no direction to turn about, so the answer is identity whatever the angle.
  EXPECT_TRUE(SameRotation(Math::AngleAxis(45, vec3(0.0f)), kIdentity));
}

// --- Look rotation ---

TEST(LookRotation, PointsForwardWithUpAsNearAsItCan) {
  // The sine and cosine of 45 degrees, which is each part of a unit vector lying halfway between
  // two axes.
  const float h = std::sqrt(0.5f);
  struct Case {
    const char* name;
    vec3 forward;
    vec3 up;
    // Right is the cross product of up and forward: for forward (h, 0, h) and up (0, 1, 0) that is
    // (h, 0, -h).
    vec3 expectedRight;
    vec3 expectedUp;
  };
  const Case cases[] = {
      {"along +x", {1, 0, 0}, Math::Up, kBack, Math::Up},
      {"back", {0, 0, -1}, Math::Up, kLeft, Math::Up},
      {"long diagonal", {3, 0, 3}, Math::Up, {h, 0, -h}, Math::Up},
      {"tilted down halfway", {0, -1, 1}, Math::Up, Math::Right, {0, h, h}},
      {"up leaning forward is straightened", Math::Forward, {0, 1, 1}, Math::Right, Math::Up},
      {"up along +x rolls the view", Math::Forward, Math::Right, kDown, Math::Right},
      // Up parallel to forward: the shortest turn from +z, as if the view had only pitched or yawed.
      {"straight down", kDown, Math::Up, Math::Right, Math::Forward},
      {"straight up", Math::Up, Math::Up, Math::Right, kBack},
      {"up along forward", {1, 0, 0}, {2, 0, 0}, kBack, Math::Up},
      {"zero up", kBack, vec3(0.0f), kLeft, Math::Up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither input needs unit length. Forward is met exactly, while up is only a hint: the part
    // of it along forward is dropped, so (0, 1, 1) with forward +z acts as (0, 1, 0).
    quat q = Math::LookRotation(c.forward, c.up);
    // The three checks after this pin down the whole rotation; right alone would tell a mirrored
    // or rolled result from a good one.
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(VecNear(q * Math::Forward, glm::normalize(c.forward)));
    EXPECT_TRUE(VecNear(q * Math::Right, c.expectedRight));
    EXPECT_TRUE(VecNear(q * Math::Up, c.expectedUp));
  }
}

TEST(LookRotation, StraightDownWithWorldUpIsAPitchOfNinety) {
  // Leaves out the second argument and so tests the default up, which here is parallel to the
  // view.
  EXPECT_TRUE(SameRotation(Math::LookRotation(kDown), Math::FromEuler({90, 0, 0})));
  EXPECT_TRUE(SameRotation(Math::LookRotation({0, -2, 0}, {0, 3, 0}), Math::FromEuler({90, 0, 0})));
}

// Without a forward direction there is nothing to look along, and the given up is not used to turn
// either.
TEST(LookRotation, ZeroForwardGivesIdentity) {
  EXPECT_TRUE(SameRotation(Math::LookRotation(vec3(0.0f)), kIdentity));
  EXPECT_TRUE(SameRotation(Math::LookRotation(vec3(0.0f), Math::Right), kIdentity));
}

TEST(LookRotation, UndoesYawAndPitch) {
  // The roll is 0 in each case, because a forward vector does not show it. The pitch stops at 85,
  // short of the point where forward and up would be parallel.
  const vec3 cases[] = {{30, 45, 0}, {-60, 200, 0}, {0, 270, 0}, {85, 10, 0}, {-10, -135, 0}};
  for (vec3 euler : cases) {
    SCOPED_TRACE(Show(euler));
    quat q = Math::FromEuler(euler);
    EXPECT_TRUE(SameRotation(Math::LookRotation(q * Math::Forward), q));
  }
}

// --- Angle between rotations ---

TEST(AngleBetweenRotations, MeasuresTheTurnFromOneToTheOther) {
  quat yaw90 = Math::FromEuler({0, 90, 0});
  struct Case {
    const char* name;
    quat a;
    quat b;
    // In degrees, from 0 to 180. The two quarter turns give a quaternion with w = cos 45 * cos 45
    // = 0.5, and twice the arc cosine of 0.5 is 120.
    float expected;
  };
  const Case cases[] = {
      {"same rotation", yaw90, yaw90, 0},
      {"q and -q are one rotation", yaw90, -yaw90, 0},
      {"quarter turn", kIdentity, yaw90, 90},
      {"half turn", kIdentity, Math::FromEuler({0, 180, 0}), 180},
      {"three quarters the long way is a quarter", kIdentity, Math::FromEuler({0, 270, 0}), 90},
      {"nearly a half turn", kIdentity, Math::FromEuler({0, 179.9f, 0}), 179.9f},
      {"a hundredth of a degree", yaw90, Math::FromEuler({0, 90.01f, 0}), 0.01f},
      {"two quarter turns about different axes make a third", kIdentity, Math::FromEuler({90, 90, 0}), 120},
      {"lengths do not matter", kIdentity * 2.0f, yaw90 * 0.5f, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tight enough to need a careful formula: for the case of 0.01 degrees the cosine of the half
    // angle rounds to 1 in a float, so an arc cosine of it would give 0.
    EXPECT_NEAR(Math::Angle(c.a, c.b), c.expected, 2e-4f);
    // Swapping the two rotations must not change the answer.
    EXPECT_NEAR(Math::Angle(c.b, c.a), c.expected, 2e-4f);
  }
}

// --- From-to rotation ---

TEST(FromToRotation, TurnsFromOntoToByTheShortestWay) {
  struct Case {
    const char* name;
    vec3 from;
    vec3 to;
  };
  const Case cases[] = {
      {"forward to right", Math::Forward, Math::Right},
      {"same direction, other length", Math::Forward, {0, 0, 5}},
      {"opposite", Math::Forward, kBack},
      {"opposite vertical", Math::Up, kDown},
      {"general", {1, 2, 3}, {-3, 1, 0.5f}},
      {"nearly opposite", Math::Forward, {1e-4f, 0, -1}},
      {"nearly the same", Math::Forward, {1e-4f, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lengths are taken out here for the checks only; the function gets the vectors as written.
    vec3 from = glm::normalize(c.from), to = glm::normalize(c.to);
    quat q = Math::FromToRotation(c.from, c.to);
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(VecNear(q * from, to));
    // The shortest turn is a turn by the angle between the vectors.
    float between = glm::degrees(std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)));
    // Many turns take from onto to; this one has to be no larger than the angle between them. The
    // expected value comes from atan2 of sine and cosine, which stays exact near 0 and 180
    // degrees, where the nearly equal and nearly opposite cases lie.
    EXPECT_NEAR(Math::Angle(kIdentity, q), between, 1e-3f);
  }
}

TEST(FromToRotation, OppositeVectorsTurnAboutTheAxisNearestUp) {
  const float h = std::sqrt(0.5f);
  struct Case {
    const char* name;
    vec3 from;
    // Up with its part along from taken away, then made unit length. For (1, 1, 0) that leaves
    // (-0.5, 0.5, 0), so (-h, h, 0). For a vertical vector nothing is left, and right is used.
    vec3 expectedAxis;
  };
  const Case cases[] = {
      {"forward turns round about up", Math::Forward, Math::Up},
      {"right turns round about up", Math::Right, Math::Up},
      {"up flips over about right", Math::Up, Math::Right},
      {"down flips over about right", kDown, Math::Right},
      {"a slanted vector turns about up leaned away from it", {1, 1, 0}, {-h, h, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quat q = Math::FromToRotation(c.from, -c.from);
    // A half turn leaves just its own axis in place, so this checks which of the many possible
    // axes was picked.
    EXPECT_TRUE(VecNear(q * c.expectedAxis, c.expectedAxis));
    EXPECT_TRUE(VecNear(q * glm::normalize(c.from), -glm::normalize(c.from)));
  }
}

// A zero vector has no direction, on either side, so there is no turn to make.
TEST(FromToRotation, ZeroVectorGivesIdentity) {
  EXPECT_TRUE(SameRotation(Math::FromToRotation(vec3(0.0f), Math::Up), kIdentity));
  EXPECT_TRUE(SameRotation(Math::FromToRotation(Math::Up, vec3(0.0f)), kIdentity));
}

// --- Compose and decompose ---

TEST(ComposeMatrix, ScalesThenRotatesThenTranslates) {
  quat yaw90 = Math::FromEuler({0, 90, 0});
  glm::mat4 m = Math::Compose({1, 2, 3}, yaw90, {2, 1, 1});
  // (1, 0, 0) scales to (2, 0, 0), turns to (0, 0, -2), moves to (1, 2, 1).
  EXPECT_TRUE(VecNear(vec3(m * glm::vec4(1, 0, 0, 1)), {1, 2, 1}));
  // With w = 0 the translation column has no effect.
  EXPECT_TRUE(VecNear(vec3(m * glm::vec4(1, 0, 0, 0)), {0, 0, -2}));  // directions do not move

  quat q = Math::FromEuler({20, -70, 110});
  vec3 p{-4, 0.5f, 9}, s{0.5f, 3, 1.5f}, v{0.3f, -2, 7};
  // States the rule as a formula, with uneven scale and a general rotation so that any other order
  // of the three steps gives another point.
  EXPECT_TRUE(VecNear(vec3(Math::Compose(p, q, s) * glm::vec4(v, 1)), p + q * (s * v), 1e-4f));
  // A quaternion four times too long must not enlarge the matrix.
  EXPECT_TRUE(MatrixNear(Math::Compose(p, q * 4.0f, s), Math::Compose(p, q, s)));
}

TEST(DecomposeMatrix, GivesBackThePartsOfComposedMatrices) {
  const struct {
    const char* name;
    vec3 position;
    vec3 euler;
    vec3 scale;
  } cases[] = {
      {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {"moved and turned", {5, -2, 8}, {30, 60, 90}, {1, 1, 1}},
      {"uneven scale", {0.1f, 0.2f, 0.3f}, {-45, 170, 10}, {0.5f, 2, 7}},
      {"gimbal", {-1, 0, 0}, {90, 20, 0}, {3, 3, 3}},
      {"tiny scale", {0, 1, 0}, {10, 20, 30}, {1e-3f, 1e-3f, 1e-3f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    quat q = Math::FromEuler(c.euler);
    vec3 position, scale;
    quat rotation;
    Math::Decompose(Math::Compose(c.position, q, c.scale), position, rotation, scale);
    EXPECT_TRUE(VecNear(position, c.position));
    EXPECT_TRUE(SameRotation(rotation, q));
    EXPECT_TRUE(IsUnit(rotation));
    // The tolerance follows the size of the scale. For the tiny case it is about 1.7e-8; a fixed
    // 1e-5 would let a scale pass that is one percent off.
    EXPECT_TRUE(VecNear(scale, c.scale, 1e-5f * glm::length(c.scale)));
  }
}

TEST(DecomposeMatrix, MirroredMatrixComesBackWithNegativeXScale) {
  const struct {
    const char* name;
    vec3 scale;
    // True when an odd number of axes is negative, which turns a right hand into a left hand. Two
    // negative signs are the same as a half turn about the third axis, so no mirror is left.
    bool mirrored;
  } cases[] = {
      {"x negative", {-1, 1, 1}, true},
      {"y negative", {1, -2, 1}, true},
      {"z negative", {1, 1, -3}, true},
      {"all negative", {-1, -1, -1}, true},
      {"two negative is a half turn", {-1, -1, 1}, false},
  };
  quat q = Math::FromEuler({15, 250, -40});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    glm::mat4 m = Math::Compose({1, 2, 3}, q, c.scale);
    vec3 position, scale;
    quat rotation;
    Math::Decompose(m, position, rotation, scale);
    // The rotation may differ from q, because the matrix does not tell which axis was negative.
    // Rebuilding the same matrix is what counts.
    EXPECT_TRUE(MatrixNear(Math::Compose(position, rotation, scale), m));
    // By convention the mirror always lands on x, so y and z come back positive even when the
    // input had its sign there.
    EXPECT_EQ(scale.x < 0.0f, c.mirrored);
    EXPECT_GT(scale.y, 0.0f);
    EXPECT_GT(scale.z, 0.0f);
    // The sign may move to another axis but the sizes stay with theirs.
    EXPECT_TRUE(VecNear(glm::abs(scale), glm::abs(c.scale)));
  }
}

TEST(DecomposeMatrix, ZeroScaleOnOneAxisKeepsTheRotation) {
  // With one axis flattened the other two still fix the rotation, since the lost axis is
  // perpendicular to both.
  const vec3 cases[] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}};
  quat q = Math::FromEuler({25, 80, -60});
  for (vec3 s : cases) {
    SCOPED_TRACE(Show(s));
    glm::mat4 m = Math::Compose({4, 5, 6}, q, s);
    vec3 position, scale;
    quat rotation;
    Math::Decompose(m, position, rotation, scale);
    EXPECT_TRUE(SameRotation(rotation, Math::FromEuler({25, 80, -60})));
    // Zero must come back as zero, without the division by a zero length spoiling the other axes.
    EXPECT_TRUE(VecNear(scale, glm::abs(s)));
    EXPECT_TRUE(MatrixNear(Math::Compose(position, rotation, scale), m));
  }
  // A flat matrix cannot show a mirror, and with one axis left only its direction is known: the
  // rotation may differ then, but the parts still rebuild the matrix.
  for (vec3 s : {vec3(-1, 0, 2), vec3(0, 0, 2), vec3(0, 2, 0), vec3(2, 0, 0)}) {
    SCOPED_TRACE(Show(s));
    glm::mat4 m = Math::Compose({4, 5, 6}, q, s);
    vec3 position, scale;
    quat rotation;
    Math::Decompose(m, position, rotation, scale);
    // Checks the rebuilt matrix and not the rotation, for which several answers fit here.
    EXPECT_TRUE(MatrixNear(Math::Compose(position, rotation, scale), m));
  }
  vec3 position, scale;
  quat rotation;
  // With no axis left the translation is still readable. Scale is exactly zero, and the rotation
  // falls back to identity.
  Math::Decompose(Math::Compose({4, 5, 6}, q, vec3(0.0f)), position, rotation, scale);
  EXPECT_TRUE(VecNear(position, {4, 5, 6}));
  EXPECT_EQ(scale, vec3(0.0f));
  EXPECT_TRUE(SameRotation(rotation, kIdentity));
}

TEST(DecomposeMatrix, ShearedMatrixKeepsItsForwardAxis) {
  glm::mat4 shear(1.0f);
  // glm stores columns, so index 1 is where the y axis goes: half a unit along x for each unit up.
  shear[1] = glm::vec4(0.5f, 1, 0, 0);  // the y axis leans towards x
  quat q = Math::FromEuler({10, 40, 0});
  // The shear applies first and the scale after it, so the axes of the result are no longer
  // perpendicular and no position, rotation and scale can rebuild it exactly.
  glm::mat4 m = Math::Compose({1, 1, 1}, q, {1, 2, 3}) * shear;
  vec3 position, scale;
  quat rotation;
  Math::Decompose(m, position, rotation, scale);
  EXPECT_TRUE(IsUnit(rotation));
  // Column 2 is the image of the z axis. Since not all axes can be kept, the rotation follows this
  // one.
  EXPECT_TRUE(VecNear(rotation * Math::Forward, glm::normalize(vec3(m[2]))));
  // Each scale is the length of its column. The leaning y axis becomes (0.5, 2, 0) before the
  // turn, so its scale is about 2.06 and not 2.
  EXPECT_TRUE(VecNear(scale, {glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))}));
  EXPECT_TRUE(VecNear(position, {1, 1, 1}));
}

// --- Scalar helpers ---

TEST(DeltaAngle, TakesTheShortestSignedTurn) {
  struct Case {
    const char* name;
    float a;
    float b;
    // Degrees from a to b, above -180 and up to 180 inclusive. From 0 to 181 is 181 - 360 = -179,
    // and from 10 to 350 is 340 - 360 = -20.
    float expected;
  };
  const Case cases[] = {
      {"small turn up", 0, 10, 10},
      {"small turn down", 10, 0, -10},
      {"up across 360", 350, 10, 20},
      {"down across 0", 10, 350, -20},
      {"half turn is positive", 0, 180, 180},
      {"half turn the other way is positive too", 180, 0, 180},
      {"negative half turn", 0, -180, 180},
      {"just past half turns back", 0, 181, -179},
      {"several turns", 0, 540, 180},
      {"large start", 720, 30, 30},
      {"the same angle written twice", -190, 170, 0},
      {"a hair past half stays in range", -1e-6f, 180, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float d = Math::DeltaAngle(c.a, c.b);
    EXPECT_NEAR(d, c.expected, 1e-4f);
    // The range is open at -180 and closed at 180, so a half turn has one answer, whichever way
    // round the angles are given.
    EXPECT_GT(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
}

TEST(Repeat, WrapsIntoZeroToLength) {
  struct Case {
    const char* name;
    float t;
    float length;
    float expected;
  };
  const Case cases[] = {
      {"inside", 5.5f, 10, 5.5f},
      {"past the end", 370, 360, 10},
      {"the end itself", 360, 360, 0},
      {"negative", -10, 360, 350},
      {"a hair below zero rounds to zero, not the length", -1e-7f, 360, 0},
      {"fractional length", 5.5f, 2, 1.5f},
      {"negative zero", -0.0f, 3, 0},
      {"zero length", 5, 0, 0},
      {"negative length", 5, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float r = Math::Repeat(c.t, c.length);
    // The case of -1e-7 shows why wrapping needs care: -1e-7 + 360 rounds to 360 in a float, which
    // is outside the range, and 0 is expected instead.
    EXPECT_NEAR(r, c.expected, 1e-4f);
    // A negative zero compares equal to zero, so the sign is tested on its own.
    EXPECT_FALSE(std::signbit(r));
    // For a length of zero or less the result is 0, which is not below the length, so the upper
    // bound applies to positive lengths only.
    if (c.length > 0) {
      EXPECT_LT(r, c.length);
    }
  }
}

TEST(MoveTowards, StepsByAtMostMaxDeltaWithoutOvershooting) {
  struct Case {
    const char* name;
    float current;
    float target;
    // Limits the step and is not a speed to scale. From 8 towards 10 a step of 3 ends at 10, while
    // -2 from 0 goes to -2, away from the target.
    float maxDelta;
    float expected;
  };
  const Case cases[] = {
      {"step up", 0, 10, 3, 3},
      {"step down", 10, 0, 3, 7},
      {"last step lands on the target", 8, 10, 3, 10},
      {"at the target", 5, 5, 1, 5},
      {"no step", 0, 10, 0, 0},
      {"negative step moves away", 0, 10, -2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(Math::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
  }
}

TEST(MoveTowards, VectorsMoveInAStraightLine) {
  // The distance is 5, so one unit covers a fifth of it on each axis: (0.6, 0.8, 0). Moving the
  // axes separately would give (1, 1, 0).
  EXPECT_TRUE(VecNear(Math::MoveTowards(vec3(0.0f), {3, 4, 0}, 1), {0.6f, 0.8f, 0}));
  // Compared exactly: a step longer than the distance has to return the target itself.
  EXPECT_EQ(Math::MoveTowards(vec3(0.0f), {3, 4, 0}, 10), vec3(3, 4, 0));
  // Start and target are the same point, where dividing by the distance would give NaN.
  EXPECT_EQ(Math::MoveTowards(vec3(1, 1, 1), {1, 1, 1}, 1), vec3(1, 1, 1));
  EXPECT_EQ(Math::MoveTowards(vec3(1, 1, 1), {1, 1, 1}, 0), vec3(1, 1, 1));
}

TEST(InverseLerp, GivesTheClampedFraction) {
  struct Case {
    const char* name;
    // The fraction is (v - a) / (b - a), held between 0 and 1. With the range reversed, 2.5 gives
    // (2.5 - 10) / (0 - 10) = 0.75; an empty range gives 0 in place of a division by zero.
    float a, b, v, expected;
  };
  const Case cases[] = {
      {"middle", 0, 10, 5, 0.5f},     {"reversed range", 10, 0, 2.5f, 0.75f},
      {"below clamps", 0, 10, -5, 0}, {"above clamps", 0, 10, 15, 1},
      {"empty range", 3, 3, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(Math::InverseLerp(c.a, c.b, c.v), c.expected);
  }
}

// The tolerance grows with the numbers but does not shrink to nothing near zero: 5 apart is close
// at a million, and 1e-7 is close to 0. Equal infinities match, which a plain difference would
// miss because infinity minus infinity is NaN.
TEST(Approximately, ToleratesRoundingButNotRealDifferences) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float a, b;
    bool expected;
  };
  const Case cases[] = {
      {"sum rounding", 0.1f + 0.2f, 0.3f, true},
      {"one ulp", 1.0f, std::nextafter(1.0f, 2.0f), true},
      {"near zero", 0.0f, 1e-7f, true},
      {"small but real", 0.0f, 1e-5f, false},
      {"large and close", 1e6f, 1e6f + 5.0f, true},
      {"large and apart", 1e6f, 1e6f + 50.0f, false},
      {"a thousandth", 1.0f, 1.001f, false},
      {"signed zeros", -0.0f, 0.0f, true},
      {"same infinity", inf, inf, true},
      {"infinity and a huge number", inf, 1e30f, false},
      {"opposite infinities", inf, -inf, false},
      {"not a number", nan, nan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Math::Approximately(c.a, c.b), c.expected);
    // The order of the arguments must not matter, so the tolerance cannot depend on the first one
    // alone.
    EXPECT_EQ(Math::Approximately(c.b, c.a), c.expected);
  }
}

// --- Turning over time ---

TEST(RotateTowards, TurnsByAtMostMaxDegrees) {
  quat yaw90 = Math::FromEuler({0, 90, 0});
  struct Case {
    const char* name;
    quat to;
    // The largest turn for one call, in degrees. A negative value turns away from the target, and
    // 0 leaves the rotation as it was.
    float maxDegrees;
    quat expected;
  };
  const Case cases[] = {
      {"a step", yaw90, 30, Math::FromEuler({0, 30, 0})},
      {"a step towards -q goes the same way", -yaw90, 30, Math::FromEuler({0, 30, 0})},
      {"a big step stops at the target", yaw90, 120, yaw90},
      {"an exact step lands on the target", yaw90, 90, yaw90},
      {"no step", yaw90, 0, kIdentity},
      {"a negative step turns away", yaw90, -10, Math::FromEuler({0, -10, 0})},
      {"already there", kIdentity, 5, kIdentity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from identity, so the expected yaw is simply the step: 30 towards a target at 90
    // gives 30. With -yaw90 the same turn is expected, since taking the sign at face value would
    // go the long way round.
    quat q = Math::RotateTowards(kIdentity, c.to, c.maxDegrees);
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(SameRotation(q, c.expected));
  }
  // Along a turn about a slanted axis the step is still exactly maxDegrees.
  quat from = Math::FromEuler({10, 20, 30}), to = Math::FromEuler({-50, 160, 80});
  quat step = Math::RotateTowards(from, to, 7.5f);
  // Together these two show that the step lies on the shortest path: it is 7.5 degrees from the
  // start, and exactly that much is gone from what remains.
  EXPECT_NEAR(Math::Angle(from, step), 7.5f, 1e-3f);
  EXPECT_NEAR(Math::Angle(step, to), Math::Angle(from, to) - 7.5f, 1e-3f);
}

TEST(Slerp, TurnsAtAConstantRateAlongTheShortestPath) {
  quat from = Math::FromEuler({0, 10, 0});
  quat to = Math::FromEuler({0, 170, 0});
  struct Case {
    const char* name;
    float t;
    // The turn from 10 to 170 spans 160 degrees, so a quarter of the way is 10 + 40 = 50. Values
    // of t outside 0 to 1 act like the nearer end.
    float expectedYaw;
  };
  const Case cases[] = {
      {"start", 0, 10}, {"quarter", 0.25f, 50},   {"half", 0.5f, 90},
      {"end", 1, 170},  {"below clamps", -1, 10}, {"above clamps", 2, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quat q = Math::Slerp(from, to, c.t);
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(SameRotation(q, Math::FromEuler({0, c.expectedYaw, 0})));
  }
  // The target has its sign flipped. Halfway must still be 45 degrees, not a point on the long way
  // round.
  EXPECT_TRUE(
      SameRotation(Math::Slerp(kIdentity, -Math::FromEuler({0, 90, 0}), 0.5f), Math::FromEuler({0, 45, 0})));
  // With equal ends the angle between them is 0, where the usual formula would divide by the sine
  // of 0.
  EXPECT_TRUE(SameRotation(Math::Slerp(from, from, 0.3f), from));
}

// --- Hello world ---

TEST(MathHelloWorld, TurretTurnsToFaceItsTargetAndPlacesItsMuzzle) {
  const vec3 turretPosition{2, 0, 1};
  const vec3 target{-3, 0, 6};
  const float turnSpeed = 90.0f;  // degrees per second
  const float dt = 0.02f;

  quat facing = Math::FromEuler({0, 0, 0});
  // The difference is (-5, 0, 5), as far left as forward, so the wanted yaw is -45, or 315.
  quat wanted = Math::LookRotation(target - turretPosition);
  EXPECT_NEAR(Math::Angle(facing, wanted), 45.0f, 1e-3f);
  int frames = 0;
  // The exact comparison can end the loop because the final step returns wanted unchanged; the cap
  // of 100 turns an endless loop into a failed count.
  while (facing != wanted && frames < 100) {  // the last step hands back the target itself
    // Speed times frame time gives the limit for one frame: 90 * 0.02 = 1.8 degrees, so 45 degrees
    // need 25 steps.
    facing = Math::RotateTowards(facing, wanted, turnSpeed * dt);
    ++frames;
  }
  EXPECT_GE(frames, 25);  // 45 degrees at 90 degrees a second is half a second of 0.02 s steps
  // Rounding may leave a tiny rest after step 25, which takes one more.
  EXPECT_LE(frames, 26);
  EXPECT_NEAR(Math::ToEuler(facing).y, 315.0f, 1e-3f);  // facing back-left of forward

  glm::mat4 world = Math::Compose(turretPosition, facing, vec3(2.0f));
  // The muzzle is one unit ahead in the turret's own space. The scale of 2 makes it two units in
  // the world, in the direction of the target.
  vec3 muzzle = vec3(world * glm::vec4(0, 0, 1, 1));
  EXPECT_TRUE(VecNear(muzzle, turretPosition + 2.0f * glm::normalize(target - turretPosition)));

  vec3 position, scale;
  quat rotation;
  // Taking the matrix apart again must return the parts it was composed from, after the rotation
  // has gone through some 25 small steps.
  Math::Decompose(world, position, rotation, scale);
  EXPECT_TRUE(VecNear(position, turretPosition));
  EXPECT_TRUE(SameRotation(rotation, facing));
  EXPECT_TRUE(VecNear(scale, vec3(2.0f)));
}

}  // namespace
