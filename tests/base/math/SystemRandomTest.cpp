#include <gtest/gtest.h>

#include <vector>

#include "base/math/SystemRandom.h"

namespace {

using Tovik::Base::SystemRandom;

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

}  // namespace
