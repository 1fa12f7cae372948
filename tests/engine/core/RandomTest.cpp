/*
 * Checks that reseeding engine::Random repeats its draws in the same order, and that its values
 * stay within bounds: integer ranges leave out the upper bound, while float ranges may reach it.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalRandom, SameSeedGivesSameDraws) {
  engine::Random::Seed(42);
  float a = engine::Random::Value();
  int b = engine::Random::Range(0, 100);
  engine::Random::Seed(42);
  EXPECT_EQ(a, engine::Random::Value());
  EXPECT_EQ(b, engine::Random::Range(0, 100));
}

TEST(GlobalRandom, RangesKeepTheirBounds) {
  engine::Random::Seed(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    int n = engine::Random::Range(3, 6);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 6);  // the upper bound is excluded
    sawLow |= n == 3;
    sawHigh |= n == 5;
    float v = engine::Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float r = engine::Random::Range(-2.0f, 2.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 2.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty or reversed range returns its first argument, so (5, 2) gives 5.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

}  // namespace
