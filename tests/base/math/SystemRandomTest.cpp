/*
 * Checks a seeded generator of doubles from 0 up to but not including 1, and the integers it
 * derives from them. To see which double an integer came from, a twin generator with the same seed
 * runs alongside and gives one double for each integer drawn.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "base/math/SystemRandom.h"

namespace {

using Tovik::Base::SystemRandom;

// Takes the generator by reference, so the draws move the caller's generator on.
std::vector<double> Draw(SystemRandom& random, int count) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(random.NextDouble());
  return values;
}

TEST(SystemRandomSequence, SameSeedRepeatsAndOtherSeedsDiffer) {
  SystemRandom first(12345);
  SystemRandom second(12345);
  SystemRandom other(12346);
  const std::vector<double> a = Draw(first, 100);
  EXPECT_EQ(a, Draw(second, 100));
  EXPECT_NE(a, Draw(other, 100));
}

TEST(SystemRandomSequence, DoublesLieInTheHalfOpenUnitRangeAndSpreadOverIt) {
  SystemRandom random(7);
  int below = 0;
  int above = 0;
  for (double d : Draw(random, 20000)) {
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    (d < 0.5 ? below : above)++;
  }
  // Each half gets about 10000; 9500 is more than seven standard deviations away.
  EXPECT_GT(below, 9500);
  EXPECT_GT(above, 9500);
}

TEST(SystemRandomIntegers, NextCoversTheHalfOpenRangeFromOneDouble) {
  const struct {
    const char* name;
    int min;
    int max;
  } cases[] = {
      {"a small range", 0, 5},
      {"negative bounds", -7, -3},
      {"one value", 4, 5},
      {"the widest range", INT_MIN, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SystemRandom random(99);
    SystemRandom twin(99);
    for (int i = 0; i < 2000; ++i) {
      const int value = random.Next(c.min, c.max);
      const double d = twin.NextDouble();
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.max);
      // For -7 to -3, a draw of 0.6 gives floor(0.6 * 4) = 2 and so -5. The widest range does not
      // fit an int, so the width is computed as a double and the sum as a long long.
      ASSERT_EQ(value, c.min + static_cast<long long>(std::floor(d * (static_cast<double>(c.max) - c.min))));
    }
  }
}

TEST(SystemRandomIntegers, EveryValueOfASmallRangeComesUp) {
  SystemRandom random(5);
  int seen[4] = {};
  // The result is used as an index, so it must stay below 4. About 100 hits are expected for each
  // value.
  for (int i = 0; i < 400; ++i) ++seen[random.Next(0, 4)];
  for (int count : seen) EXPECT_GT(count, 60);
}

TEST(SystemRandomIntegers, EmptyRangeGivesItsLowerBoundAndStillTakesADraw) {
  SystemRandom random(8);
  SystemRandom twin(8);
  EXPECT_EQ(random.Next(3, 3), 3);
  EXPECT_EQ(random.Next(3, 1), 3);
  // These two draws match the two empty-range calls. If either call had skipped its draw, the next
  // doubles would differ.
  twin.NextDouble();
  twin.NextDouble();
  EXPECT_EQ(random.NextDouble(), twin.NextDouble());
}

}  // namespace
