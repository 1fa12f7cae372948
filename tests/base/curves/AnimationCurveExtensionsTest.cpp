#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/curves/AnimationCurveExtensions.h"
#include "engine/core/Log.h"

namespace {

namespace Calc = AnimationCurveExtensions;
using engine::Curve;
using engine::Keyframe;

// Slopes are float differences over a width of 0.000001 or 0.000002. A time near 1 is itself
// only good to 2^-24, so a slope read there is off by up to about 6% on each side, and a one-sided
// slope by up to about 13%. The checks allow 15%, which still tells a one-sided slope from a central
// one reaching past the end of the curve (half as steep).
void ExpectSlope(float actual, float expected) { EXPECT_NEAR(actual, expected, 0.15f * std::abs(expected)); }

// f(t) = 0.1 t^2 on [0, 1], slope 0.2 t: a Hermite segment leaving (0, 0) flat and arriving at
// (1, 0.1) with slope 0.2.
Curve Parabola() { return Curve{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 0.1f, 0.2f, 0.0f}}; }

// f(t) = t^2 on [0, 1]: integrals read values, not slopes, and are good to float precision.
Curve Square() { return Curve{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 2.0f, 0.0f}}; }

std::vector<float> Collect(const Calc::PointSlopes& slopes) {
  std::vector<float> values;
  for (float slope : slopes) values.push_back(slope);
  return values;
}

TEST(CurveSlope, IsACentralDifferenceInsideAndOneSidedAtTheEnds) {
  // Each line has slope 2 and is flat outside its keys: a central difference at an end would
  // reach into the flat part and give 1.
  const struct {
    const char* name;
    Curve curve;
    float x;
  } cases[] = {
      {"inside", Curve::Linear(-1.0f, -2.0f, 1.0f, 2.0f), 0.0f},
      {"at the first key", Curve::Linear(0.0f, 0.0f, 1.0f, 2.0f), 0.0f},
      {"at the last key", Curve::Linear(-1.0f, -2.0f, 0.0f, 0.0f), 0.0f},
      {"within Delta of the last key", Curve::Linear(-1.0f, -2.0f, 0.0f, 0.0f), -0.5f * Calc::Delta},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSlope(Calc::Differentiate(c.curve, c.x), 2.0f);
  }
  // At the end itself the quotient is exactly the one-sided one, read at the lower point first.
  const Curve rising = Curve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
  EXPECT_EQ(Calc::Differentiate(rising, 1.0f),
            (rising.Evaluate(1.0f) - rising.Evaluate(1.0f - Calc::Delta)) / (1.0f - (1.0f - Calc::Delta)));
}

TEST(CurveSlope, ExplicitRangeBoundsTheSamplePoints) {
  const Curve line = Curve::Linear(-1.0f, -2.0f, 0.0f, 0.0f);
  // Without the bound the points straddle the last key and see half the slope.
  ExpectSlope(Calc::Differentiate(line, 0.0f, -10.0f, 10.0f), 1.0f);
  ExpectSlope(Calc::Differentiate(line, 0.0f, -10.0f, 0.0f), 2.0f);
  EXPECT_TRUE(std::isnan(Calc::Differentiate(line, -0.5f, -0.5f, -0.5f)));
}

TEST(CurveSlope, KeysSharingOneTimeGiveNotANumber) {
  const Curve single{Keyframe{0.5f, 3.0f}};
  EXPECT_TRUE(std::isnan(Calc::Differentiate(single, 0.5f)));
}

TEST(CurveSlope, CurveWithoutKeysIsAnErrorAndGivesZero) {
  engine::LogCapture log;
  const Curve empty;
  EXPECT_EQ(Calc::Differentiate(empty, 0.5f), 0.0f);
  EXPECT_EQ(Calc::GetDuration(empty), 0.0f);
  EXPECT_EQ(Calc::GetMinTime(empty), 0.0f);
  EXPECT_EQ(Calc::GetMaxTime(empty), 0.0f);
  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "AnimationCurveExtensions::Differentiate(): the curve has no keys");
  EXPECT_EQ(errors[1], "AnimationCurveExtensions::GetDuration(): the curve has no keys");
}

TEST(CurvePointSlopes, SamplesNormalisedTimesBelowOne) {
  const std::vector<float> slopes = Collect(Calc::GetPointSlopes(Parabola(), 4));
  const float expected[] = {0.0f, 0.05f, 0.1f, 0.15f};  // 0.2 t at t = 0, 0.25, 0.5, 0.75
  ASSERT_EQ(slopes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(slopes[i], expected[i], 0.01f);
  }
}

TEST(CurvePointSlopes, ResolutionOfZeroOrBelowYieldsNothing) {
  EXPECT_TRUE(Collect(Calc::GetPointSlopes(Square(), 0)).empty());
  EXPECT_TRUE(Collect(Calc::GetPointSlopes(Square(), -3)).empty());
}

TEST(CurvePointSlopes, EachIterationReadsTheCurveAsItIsThen) {
  Curve curve = Curve::Linear(0.0f, -1.0f, 1.0f, 1.0f);
  const Calc::PointSlopes slopes = Calc::GetPointSlopes(curve, 2);
  ExpectSlope(Collect(slopes)[1], 2.0f);
  curve = Curve::Linear(0.0f, 3.0f, 1.0f, -3.0f);
  ExpectSlope(Collect(slopes)[1], -6.0f);
}

TEST(CurveDerivative, WithoutSmoothingHasOneKeyPerSample) {
  const Curve parabola = Parabola();
  const Curve derivative = Calc::Derivative(parabola, 10, 0.0f);
  ASSERT_EQ(derivative.KeyCount(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const float t = static_cast<float>(i) / 10.0f;
    EXPECT_EQ(derivative.Key(i).time, t);
    EXPECT_NEAR(derivative.Key(i).value, 0.2f * t, 0.01f);
    EXPECT_EQ(derivative.Key(i).inTangent, derivative.Key(i).outTangent);
  }
  // Smoothed tangents along a straight run reproduce the line between the samples.
  EXPECT_NEAR(derivative.Evaluate(0.45f), 0.09f, 0.01f);
  EXPECT_EQ(parabola.KeyCount(), 2);
  EXPECT_EQ(parabola.Key(1).inTangent, 0.2f);
}

TEST(CurveDerivative, SmoothingDropsSamplesThatLieOnTheLine) {
  // The slope of 0.1 t^2 is the straight line 0.2 t, so only its two ends survive (the tolerance
  // is above the noise of the float slopes, which reaches about 0.01 here).
  const Curve derivative = Calc::Derivative(Parabola(), 100, 0.03f);
  ASSERT_EQ(derivative.KeyCount(), 2);
  EXPECT_EQ(derivative.Key(0).time, 0.0f);
  EXPECT_EQ(derivative.Key(1).time, 0.99f);
  EXPECT_NEAR(derivative.Evaluate(0.5f), 0.1f, 0.01f);
}

TEST(CurveDerivative, SmoothingKeepsTheSamplesAroundABend) {
  // Flat up to 0.5, then rising with slope 1: the slope jumps from 0 to 1 at 0.5.
  const Curve bent{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.5f, 0.0f, 0.0f, 1.0f},
                   Keyframe{1.0f, 0.5f, 1.0f, 1.0f}};
  const Curve derivative = Calc::Derivative(bent, 20, 0.05f);
  ASSERT_GT(derivative.KeyCount(), 2);
  EXPECT_LT(derivative.KeyCount(), 8);
  EXPECT_EQ(derivative.Key(0).time, 0.0f);
  EXPECT_EQ(derivative.Key(derivative.KeyCount() - 1).time, 0.95f);
  bool keptTheLastFlatSample = false;
  for (const Keyframe& key : derivative.Keys()) {
    SCOPED_TRACE(key.time);
    if (key.time < 0.5f) {
      EXPECT_NEAR(key.value, 0.0f, 0.05f);
    } else if (key.time > 0.5f) {
      EXPECT_NEAR(key.value, 1.0f, 0.05f);
    }
    if (key.time == 0.45f) keptTheLastFlatSample = true;
  }
  EXPECT_TRUE(keptTheLastFlatSample);
}

TEST(CurveDerivative, ResolutionOfZeroGivesACurveWithoutKeys) {
  EXPECT_EQ(Calc::Derivative(Square(), 0).KeyCount(), 0);
  EXPECT_EQ(Calc::Derivative(Square(), -1, 0.0f).KeyCount(), 0);
}

TEST(CurveIntegral, IsTheTrapezoidalSumOverEqualSlices) {
  const Curve ramp = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  const struct {
    const char* name;
    Curve curve;
    float xStart;
    float xEnd;
    int slices;
    float expected;
  } cases[] = {
      // The trapezoid rule overshoots t * t by h * h / 6 over [0, 1].
      {"square in 100 slices", Square(), 0.0f, 1.0f, 100, 1.0f / 3.0f + 1.0f / 60000.0f},
      {"a single slice is one trapezoid", Square(), 0.0f, 1.0f, 1, 0.5f},
      {"a backwards interval is negated", Square(), 1.0f, 0.0f, 100, -(1.0f / 3.0f + 1.0f / 60000.0f)},
      {"a line is exact", ramp, 0.25f, 0.75f, 7, 0.25f},
      {"the held value past the last key counts", ramp, 0.0f, 2.0f, 100, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Calc::Integrate(c.curve, c.xStart, c.xEnd, c.slices), c.expected, 2e-6f);
  }
  EXPECT_EQ(Calc::Integrate(Square()), Calc::Integrate(Square(), 0.0f, 1.0f, 100));
}

TEST(CurveTimeSpan, ReadsTheFirstAndLastKeys) {
  const Curve curve{Keyframe{2.0f, 1.0f}, Keyframe{0.5f, 4.0f}, Keyframe{3.5f, -1.0f}};
  EXPECT_EQ(Calc::GetMinTime(curve), 0.5f);
  EXPECT_EQ(Calc::GetMaxTime(curve), 3.5f);
  EXPECT_EQ(Calc::GetDuration(curve), 3.0f);
  EXPECT_EQ(Calc::GetDuration(Curve{Keyframe{1.5f, 2.0f}}), 0.0f);
}

}  // namespace
