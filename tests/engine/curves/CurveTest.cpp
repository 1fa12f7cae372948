/*
 * Checks a curve made of timed keys with tangents: how it is evaluated between, at and beyond its
 * keys, and how its key list is edited. The tests rely on one rule throughout: keys stay sorted by
 * time and no two share a time, so an index is only good until the next edit. Refused edits return
 * -1 or false and leave the keys alone, and tests of misuse hold a LogCapture to see the message.
 * The last group covers SmoothTangents, which derives a key's tangents from the slopes of the
 * segments beside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/curves/Curve.h"

namespace {

using engine::Curve;
using engine::Keyframe;
using engine::LogCapture;
using engine::LogLevel;

// Evaluated values come out of several float operations, so most are compared with this margin.
constexpr float Tolerance = 1e-5f;
constexpr float Inf = std::numeric_limits<float>::infinity();

// Lists the key times in stored order, so that one comparison checks both the sorting and which
// keys are left.
std::vector<float> Times(const Curve& curve) {
  std::vector<float> times;
  for (const Keyframe& key : curve.Keys()) times.push_back(key.time);
  return times;
}

// The keys go in out of order, and each returned index is the key's place at that moment: time 0
// goes in front of time 2 at index 0, then time 1 lands between them at index 1.
TEST(CurveHelloWorld, BuildSmoothAndEvaluateACurve) {
  Curve curve;
  EXPECT_EQ(curve.AddKey(2.0f, 4.0f), 0);
  EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 1);
  ASSERT_EQ(curve.KeyCount(), 3);
  for (int i = 0; i < curve.KeyCount(); ++i) curve.SmoothTangents(i, 0.0f);

  // The middle key takes the mean of its two slopes (1 and 3), the ends the slope of their segment.
  EXPECT_FLOAT_EQ(curve.Key(1).inTangent, 2.0f);
  EXPECT_FLOAT_EQ(curve.Key(1).outTangent, 2.0f);
  EXPECT_FLOAT_EQ(curve.Key(0).outTangent, 1.0f);
  EXPECT_FLOAT_EQ(curve.Key(2).inTangent, 3.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
  // Outside the keys the end values hold; the end tangents do not carry the curve on.
  EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 4.0f);
}

// Each case is one curve read at one time. The eased values follow 3t² - 2t³, the shape of a
// segment from 0 to 1 with flat tangents: at 0.25 that is 0.1875 - 0.03125 = 0.15625. The step
// cases show that an infinite tangent on either side of a segment holds the left value up to, but
// not including, the right key.
TEST(CurveEvaluation, MatchesKnownValues) {
  const struct {
    const char* name;
    Curve curve;
    float t;
    float expected;
  } cases[] = {
      {"an empty curve is zero", Curve{}, 0.5f, 0.0f},
      {"a one-key curve is its value before the key", Curve{{1.0f, 7.0f}}, -3.0f, 7.0f},
      {"a one-key curve is its value after the key", Curve{{1.0f, 7.0f}}, 9.0f, 7.0f},
      {"a linear curve is linear at a quarter", Curve::Linear(0.0f, 0.0f, 2.0f, 4.0f), 0.5f, 1.0f},
      {"a linear curve is linear at three quarters", Curve::Linear(0.0f, 0.0f, 2.0f, 4.0f), 1.5f, 3.0f},
      {"a linear curve with times reversed", Curve::Linear(2.0f, 4.0f, 0.0f, 0.0f), 1.5f, 3.0f},
      {"flat tangents ease in", Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.25f, 0.15625f},
      {"flat tangents pass the middle", Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.5f, 0.5f},
      {"flat tangents ease out", Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.75f, 0.84375f},
      // At the middle of a 2 s segment: 0.125 * 2 * 2 + 0.5 * 1 - 0.125 * (-1) * 2; tangents unscaled by
      // the segment length would give 0.875.
      {"tangents are scaled by the segment length",
       Curve{{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, -1.0f, 0.0f}}, 1.0f, 1.25f},
      {"a constant curve holds its value", Curve::Constant(0.0f, 1.0f, 3.0f), 0.3f, 3.0f},
      {"before the first key holds the first value", Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f), 0.0f, 2.0f},
      {"after the last key holds the last value", Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f), 5.0f, 6.0f},
      {"minus infinity holds the first value", Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f), -Inf, 2.0f},
      {"plus infinity holds the last value", Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f), Inf, 6.0f},
      {"a key time gives the key value", Curve{{0.0f, 1.0f}, {1.0f, 5.0f, 3.0f, -2.0f}, {4.0f, -1.0f}}, 1.0f,
       5.0f},
      {"the second segment starts from its own left key",
       Curve{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 1.0f, 1.0f}}, 1.5f, 1.5f},
      {"an infinite out tangent holds the left value",
       Curve{{0.0f, 1.0f, 0.0f, Keyframe::StepTangent}, {1.0f, 5.0f}}, 0.99f, 1.0f},
      {"an infinite in tangent holds the left value", Curve{{0.0f, 1.0f}, {1.0f, 5.0f, -Inf, 0.0f}}, 0.5f,
       1.0f},
      {"a step jumps at the right key", Curve{{0.0f, 1.0f, 0.0f, Keyframe::StepTangent}, {1.0f, 5.0f}}, 1.0f,
       5.0f},
  };
  for (const auto& c : cases) {
    // The cases share one assertion, so the trace is what names the failing one.
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, Tolerance);
  }
}

// Unlike the infinities, which hold an end value, NaN is passed on to the result.
TEST(CurveEvaluation, NanTimeGivesNan) {
  EXPECT_TRUE(std::isnan(Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f).Evaluate(std::nanf(""))));
}

// With 3t² - 2t³ the value is 0.028 at 0.1 and 0.972 at 0.9. Between 0.45 and 0.55 it rises by
// about 0.15, where a straight line would rise by 0.1.
TEST(CurveEvaluation, FlatTangentSegmentEasesAtBothEnds) {
  Curve curve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // Near the ends the value moves far less than linearly; in the middle faster.
  EXPECT_LT(curve.Evaluate(0.1f), 0.05f);
  EXPECT_GT(curve.Evaluate(0.9f), 0.95f);
  EXPECT_GT(curve.Evaluate(0.55f) - curve.Evaluate(0.45f), 0.1f);
}

// Covers an insert at the front, in the middle and at the end; the value check makes sure that
// values move along with their times.
TEST(CurveKeys, AddKeyKeepsTheKeysSortedAndReturnsTheIndex) {
  Curve curve;
  EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 0);
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
  EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 1);
  EXPECT_EQ(curve.AddKey(4.0f, 40.0f), 3);
  EXPECT_EQ(Times(curve), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
  EXPECT_FLOAT_EQ(curve.Key(1).value, 20.0f);
}

// The key already there wins: its value stays 2 and the count does not grow.
TEST(CurveKeys, AddKeyAtATakenTimeIsRefusedAndChangesNothing) {
  Curve curve{{0.0f, 1.0f}, {1.0f, 2.0f}};
  EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
  EXPECT_EQ(curve.KeyCount(), 2);
  EXPECT_FLOAT_EQ(curve.Key(1).value, 2.0f);
}

// NaN has no place in a sorted list, and an infinite time would leave a segment without a finite
// length, so both are turned away.
TEST(CurveKeys, AddKeyWithATimeThatIsNotFiniteIsRefusedWithAnError) {
  LogCapture log;
  Curve curve;
  EXPECT_EQ(curve.AddKey(std::nanf(""), 1.0f), -1);
  EXPECT_EQ(curve.AddKey(Inf, 1.0f), -1);
  EXPECT_EQ(curve.KeyCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Curve::AddKey()"));
}

// The second key at time 2 is dropped with a warning, although it is given before the key at time
// 1.
TEST(CurveKeys, ConstructorSortsAndDropsKeysAtTakenTimes) {
  LogCapture log;
  Curve curve{{2.0f, 20.0f}, {0.0f, 0.0f}, {2.0f, 99.0f}, {1.0f, 10.0f}};
  EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 1.0f, 2.0f}));
  EXPECT_FLOAT_EQ(curve.Key(2).value, 20.0f);  // the first key given at a time wins
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Curve::Curve()"));
}

TEST(CurveKeys, AKeyMadeFromTimeAndValueHasFlatTangents) {
  Keyframe key{1.0f, 2.0f};
  EXPECT_EQ(key.inTangent, 0.0f);
  EXPECT_EQ(key.outTangent, 0.0f);
}

// The moved key passes both others, so it goes from index 0 to 2 and the others shift down by one.
// A caller has to go on with the returned index.
TEST(CurveKeys, MoveKeyResortsAndReturnsTheNewIndex) {
  Curve curve{{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}};
  EXPECT_EQ(curve.MoveKey(0, {5.0f, 50.0f}), 2);
  EXPECT_EQ(Times(curve), (std::vector<float>{1.0f, 2.0f, 5.0f}));
  EXPECT_FLOAT_EQ(curve.Key(2).value, 50.0f);
  // Moving a key onto its own time just replaces it.
  EXPECT_EQ(curve.MoveKey(1, {2.0f, 7.0f, 1.0f, 1.0f}), 1);
  EXPECT_FLOAT_EQ(curve.Key(1).value, 7.0f);
}

// The key being moved must survive the refusal as well: taking it out first and then failing to
// insert it would leave two keys.
TEST(CurveKeys, MoveKeyOntoAnotherKeysTimeIsRefusedAndLosesNoKey) {
  Curve curve{{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}};
  EXPECT_EQ(curve.MoveKey(0, {2.0f, 99.0f}), -1);
  ASSERT_EQ(curve.KeyCount(), 3);
  EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 1.0f, 2.0f}));
  EXPECT_FLOAT_EQ(curve.Key(0).value, 0.0f);
  EXPECT_FLOAT_EQ(curve.Key(2).value, 20.0f);
}

// Covers an index equal to the count, one far past it and a negative one. Reading a missing key
// gives a zero key, so the caller gets a value and the log gets the error.
TEST(CurveKeys, OutOfRangeIndicesAreLoggedAndChangeNothing) {
  LogCapture log;
  Curve curve{{0.0f, 1.0f}, {1.0f, 2.0f}};
  EXPECT_FALSE(curve.RemoveKey(2));
  EXPECT_FALSE(curve.RemoveKey(-1));
  EXPECT_EQ(curve.MoveKey(5, {3.0f, 3.0f}), -1);
  curve.SmoothTangents(2, 0.0f);
  Keyframe missing = curve.Key(7);
  EXPECT_EQ(curve.KeyCount(), 2);
  EXPECT_EQ(missing.time, 0.0f);
  EXPECT_EQ(missing.value, 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Curve::RemoveKey(): index 2 is out of range"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Curve::MoveKey()"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Curve::SmoothTangents()"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Curve::Key()"));
}

TEST(CurveKeys, RemoveKeyKeepsTheRestSorted) {
  Curve curve{{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}};
  EXPECT_TRUE(curve.RemoveKey(1));
  EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 2.0f}));
}

// Both ends fall on one time, so only the first key can stay and its value, 2, is the one kept.
// The tangents must be finite even though the slope would divide by a time difference of zero.
TEST(CurveHelpers, EqualTimesLeaveOneKey) {
  LogCapture log;
  const struct {
    const char* name;
    Curve curve;
    bool warns;
  } cases[] = {
      {"Linear", Curve::Linear(1.0f, 2.0f, 1.0f, 5.0f), true},
      {"EaseInOut", Curve::EaseInOut(1.0f, 2.0f, 1.0f, 5.0f), true},
      {"Constant", Curve::Constant(1.0f, 1.0f, 2.0f), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.curve.KeyCount(), 1);
    EXPECT_FLOAT_EQ(c.curve.Key(0).value, 2.0f);
    EXPECT_TRUE(std::isfinite(c.curve.Key(0).inTangent));
    // One log serves all the cases; searching for the function's own name keeps them apart.
    EXPECT_EQ(log.Contains(LogLevel::Warning, std::string("Curve::") + c.name + "()"), c.warns);
  }
}

// Keys (0, 0), (1, 2), (3, 3): the slope into the middle key is 2, the slope out of it 0.5.
class CurveSmoothTangents : public ::testing::Test {
 protected:
  // The tangents of 9 and -9 match no slope in these keys, so a tangent that was left alone can be
  // told from one that was computed.
  Curve curve_{{0.0f, 0.0f, 9.0f, 9.0f}, {1.0f, 2.0f, 9.0f, -9.0f}, {3.0f, 3.0f, 9.0f, 9.0f}};
};

TEST_F(CurveSmoothTangents, WeightBlendsTheSlopesOfTheTwoSegments) {
  const struct {
    const char* name;
    float weight;
    float expected;
  } cases[] = {
      {"weight 0 is the mean slope", 0.0f, 1.25f},
      {"weight 1 is the incoming slope", 1.0f, 2.0f},
      {"weight -1 is the outgoing slope", -1.0f, 0.5f},
      {"weight one half leans to the incoming slope", 0.5f, 1.625f},
      {"weight above 1 is clamped", 3.0f, 2.0f},
      {"weight below -1 is clamped", -3.0f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Works on a copy, so that every case starts from the marker tangents.
    Curve curve = curve_;
    curve.SmoothTangents(1, c.weight);
    EXPECT_FLOAT_EQ(curve.Key(1).inTangent, c.expected);
    EXPECT_FLOAT_EQ(curve.Key(1).outTangent, c.expected);
    // The neighbours keep their own tangents.
    EXPECT_EQ(curve.Key(0).outTangent, 9.0f);
    EXPECT_EQ(curve.Key(2).inTangent, 9.0f);
  }
}

// With one segment there is nothing to blend, so the weights 0.7 and -0.7 have no effect. Both
// tangents are set, including the one that faces away from the segment.
TEST_F(CurveSmoothTangents, EndKeysTakeTheSlopeOfTheirOneSegment) {
  curve_.SmoothTangents(0, 0.7f);
  curve_.SmoothTangents(2, -0.7f);
  EXPECT_FLOAT_EQ(curve_.Key(0).inTangent, 2.0f);
  EXPECT_FLOAT_EQ(curve_.Key(0).outTangent, 2.0f);
  EXPECT_FLOAT_EQ(curve_.Key(2).inTangent, 0.5f);
  EXPECT_FLOAT_EQ(curve_.Key(2).outTangent, 0.5f);
}

// A lone key has no segment to take a slope from, so its tangents of 3 and -3 are set to 0.
TEST_F(CurveSmoothTangents, ALoneKeyBecomesFlat) {
  Curve curve{{1.0f, 4.0f, 3.0f, -3.0f}};
  curve.SmoothTangents(0, 0.0f);
  EXPECT_EQ(curve.Key(0).inTangent, 0.0f);
  EXPECT_EQ(curve.Key(0).outTangent, 0.0f);
}

// The segments differ in length, 1 and 1.5, but both have slope 2, so every tangent becomes 2 and
// the curve has to follow 1 + 2t.
TEST_F(CurveSmoothTangents, SmoothingEveryKeyOfALineKeepsItStraight) {
  Curve curve{{0.0f, 1.0f}, {1.0f, 3.0f}, {2.5f, 6.0f}};
  for (int i = 0; i < curve.KeyCount(); ++i) curve.SmoothTangents(i, 0.0f);
  for (float t : {0.25f, 0.5f, 1.7f, 2.2f}) EXPECT_NEAR(curve.Evaluate(t), 1.0f + 2.0f * t, Tolerance) << t;
}

}  // namespace
