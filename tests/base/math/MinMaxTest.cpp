/*
 * Covers a float range with a lower and an upper bound: how it is built, changed in place,
 * queried, printed and used for random draws. The constructors sort the bounds they are given, but
 * later changes can leave a range inverted, and such a range contains nothing. Random values come
 * from the engine's global generator, so that test seeds it twice to compare two equal streams.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/math/MinMax.h"
#include "engine/core/Random.h"

namespace {

using Tovik::Base::MinMax;

// An array without values gives min = Largest and max = -Largest, the bounds that a search for the
// smallest and largest value starts from.
constexpr float Largest = std::numeric_limits<float>::max();

TEST(MinMaxConstruction, SortsTheTwoBoundsAndCoversArrays) {
  const struct {
    const char* name;
    MinMax range;
    float min;
    float max;
  } cases[] = {
      {"bounds in order", MinMax(2.0f, 5.0f), 2.0f, 5.0f},
      {"bounds reversed", MinMax(5.0f, 2.0f), 2.0f, 5.0f},
      {"negative bounds reversed", MinMax(-1.0f, -3.0f), -3.0f, -1.0f},
      {"one value", MinMax(std::vector<float>{4.0f}), 4.0f, 4.0f},
      {"values out of order", MinMax(std::vector<float>{3.0f, -2.0f, 7.5f, 0.0f}), -2.0f, 7.5f},
      {"no values starts inverted", MinMax(std::vector<float>{}), Largest, -Largest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.range.min, c.min);
    EXPECT_EQ(c.range.max, c.max);
  }
}

TEST(MinMaxConstruction, RangeOfNoValuesContainsNothingAndClampsToItsMin) {
  const MinMax empty{std::vector<float>{}};
  for (float value : {-Largest, -1.0f, 0.0f, 1e30f}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(empty.Contains(value));
    // The lower bound wins: a value below min is raised to it, and the smaller max must not pull
    // it down again.
    EXPECT_EQ(empty.Clamp(value), Largest);
  }
}

TEST(MinMaxChanges, OffsetAndExpandChangeTheRangeAndReturnTheChange) {
  MinMax range(2.0f, 6.0f);
  // Both bounds move by the same amount: 2 - 1.5 = 0.5 and 6 - 1.5 = 4.5.
  const MinMax offset = range.Offset(-1.5f);
  EXPECT_EQ(range, MinMax(0.5f, 4.5f));
  EXPECT_EQ(offset, range);

  // The argument is the total growth, half of it on each side: 0.5 - 1.5 = -1 and 4.5 + 1.5 = 6.
  const MinMax expanded = range.Expand(3.0f);
  EXPECT_EQ(range, MinMax(-1.0f, 6.0f));
  EXPECT_EQ(expanded, range);
}

TEST(MinMaxChanges, NegativeExpandShrinksAndMayInvertTheRange) {
  MinMax range(0.0f, 2.0f);
  range.Expand(-1.0f);
  EXPECT_EQ(range.min, 0.5f);
  EXPECT_EQ(range.max, 1.5f);
  // Each side moves in by 2, so 0.5 becomes 2.5 and 1.5 becomes -0.5. The bounds are not sorted
  // again.
  range.Expand(-4.0f);
  EXPECT_EQ(range.min, 2.5f);
  EXPECT_EQ(range.max, -0.5f);
  EXPECT_FALSE(range.Contains(1.0f));
}

TEST(MinMaxQueries, ContainsClampAndScaleAgreeWithTheBounds) {
  const MinMax range(2.0f, 6.0f);
  const struct {
    const char* name;
    float value;
    bool contains;
    float clamped;
    // The value is taken as a part of the width, not as a position in the range: 2 + 0.5 * (6 - 2)
    // = 4. It is not clamped, so 1.5 gives 8.
    float scaled;  // GetScaledValue(value)
  } cases[] = {
      {"below", 1.0f, false, 2.0f, 6.0f},
      {"the lower end", 2.0f, true, 2.0f, 10.0f},
      {"inside", 4.0f, true, 4.0f, 18.0f},
      {"the upper end", 6.0f, true, 6.0f, 26.0f},
      {"above", 6.5f, false, 6.0f, 28.0f},
      {"part zero", 0.0f, false, 2.0f, 2.0f},
      {"part half", 0.5f, false, 2.0f, 4.0f},
      {"part one", 1.0f, false, 2.0f, 6.0f},
      {"part one and a half extrapolates", 1.5f, false, 2.0f, 8.0f},
      {"negative part extrapolates", -0.5f, false, 2.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(range.Contains(c.value), c.contains);
    EXPECT_EQ(range.Clamp(c.value), c.clamped);
    EXPECT_FLOAT_EQ(range.GetScaledValue(c.value), c.scaled);
  }
}

// The shortest form has the fewest digits that still read back as the same float, so 0.1f prints
// as 0.1 and not with its full decimal expansion.
TEST(MinMaxText, PrintsBothBoundsInShortestFloatForm) {
  const struct {
    const char* name;
    MinMax range;
    const char* expected;
  } cases[] = {
      {"whole and half", MinMax(1.0f, 2.5f), "1 - 2.5"},
      {"negative lower bound", MinMax(-0.25f, 3.0f), "-0.25 - 3"},
      {"a float that is not a short decimal", MinMax(0.1f, 0.1f), "0.1 - 0.1"},
      {"the range of no values", MinMax(std::vector<float>{}), "3.4028235e+38 - -3.4028235e+38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.range.ToString(), c.expected);
  }
}

TEST(MinMaxRandom, DrawsOnceFromTheGlobalGeneratorWithinTheBounds) {
  const MinMax range(-3.0f, 5.0f);
  engine::Random::Seed(77);
  std::vector<float> expected;
  for (int i = 0; i < 200; ++i) expected.push_back(engine::Random::Range(-3.0f, 5.0f));

  // The same seed restarts the same stream, so a helper that took more or fewer than one draw
  // would soon fall out of step with the recorded values.
  engine::Random::Seed(77);
  for (int i = 0; i < 200; ++i) {
    const float value = range.GetRandomValue();
    ASSERT_EQ(value, expected[i]) << "draw " << i;
    ASSERT_TRUE(range.Contains(value)) << value;
  }
}

}  // namespace
