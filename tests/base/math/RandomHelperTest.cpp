/*
 * Fixes how many draws the helpers take from the engine's global generator, and in what order,
 * since a seed repeats its results only while both hold. The tests seed the generator, make plain
 * draws, then seed it again with the same number and compare what the helpers give. That state is
 * global, so a test has to seed before it draws.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "base/math/RandomHelper.h"
#include "engine/core/Random.h"

namespace {

namespace RandomHelper = Tovik::Base::RandomHelper;

TEST(RandomHelperOrder, SignedRangeDrawsTheSignBeforeTheMagnitude) {
  constexpr std::uint32_t kSeed = 31;
  engine::Random::Seed(kSeed);
  float expected[50];
  for (float& value : expected) {
    // Drawn in a statement of its own: within one product, C++ would leave the order of the two
    // draws open.
    const float sign = engine::Random::Value() >= 0.5f ? 1.0f : -1.0f;
    value = sign * engine::Random::Range(2.0f, 3.0f);
  }

  engine::Random::Seed(kSeed);
  int negatives = 0;
  for (int i = 0; i < 50; ++i) {
    const float value = RandomHelper::SignedRange(2.0f, 3.0f);
    ASSERT_EQ(value, expected[i]) << "call " << i;
    if (value < 0.0f) ++negatives;
  }
  // Both signs must turn up, or one of the two branches went unchecked.
  EXPECT_GT(negatives, 0);
  EXPECT_LT(negatives, 50);
}

TEST(RandomHelperOrder, VectorRangeDrawsXThenYThenZ) {
  const glm::vec3 min(-1.0f, 10.0f, 100.0f);
  const glm::vec3 max(1.0f, 20.0f, 200.0f);
  engine::Random::Seed(5);
  const float x = engine::Random::Range(min.x, max.x);
  const float y = engine::Random::Range(min.y, max.y);
  const float z = engine::Random::Range(min.z, max.z);
  // The fourth draw of the stream; it shows below whether the helper stopped after three.
  const float next = engine::Random::Value();

  engine::Random::Seed(5);
  const glm::vec3 value = RandomHelper::Range(min, max);
  EXPECT_EQ(value.x, x);
  EXPECT_EQ(value.y, y);
  EXPECT_EQ(value.z, z);
  EXPECT_EQ(engine::Random::Value(), next) << "Range must take exactly three draws";
}

TEST(RandomHelperOrder, SignAndBoolTakeOneDrawEach) {
  engine::Random::Seed(8);
  float draws[60];
  for (float& v : draws) v = engine::Random::Value();

  engine::Random::Seed(8);
  // A round uses up three draws, one for each helper, so i is the index of the round's first draw.
  for (int i = 0; i < 60; i += 3) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RandomHelper::Sign(), draws[i] >= 0.5f ? 1.0f : -1.0f);
    EXPECT_EQ(RandomHelper::SignAsInt(), draws[i + 1] >= 0.5f ? 1 : -1);
    EXPECT_EQ(RandomHelper::Bool(), draws[i + 2] > 0.5f);
  }
}

// At exactly v = 0.5 the sign is already +1 while Bool is still false. The engine's generator
// gives 0.5 about once in 2^24 draws: find where in a seeded stream, then replay to that draw.
TEST(RandomHelperHalfway, ExactHalfGivesPlusOneButFalse) {
  constexpr std::uint32_t kSeed = 24;  // has an exact half early in its stream; any seed would do
  // Bounds the search. At one exact half in about 16.8 million draws, this allows roughly 24 times
  // the average wait.
  constexpr long kLimit = 400'000'000;
  engine::Random::Seed(kSeed);
  long before = 0;
  while (before < kLimit && engine::Random::Value() != 0.5f) ++before;
  ASSERT_LT(before, kLimit) << "no exact half in the seeded stream";

  // The count leaves out the half itself, so after a replay the next draw is exactly 0.5. A helper
  // uses that draw up, hence the replay before each check.
  auto replayTo = [&] {
    engine::Random::Seed(kSeed);
    for (long i = 0; i < before; ++i) engine::Random::Value();
  };
  replayTo();
  EXPECT_FALSE(RandomHelper::Bool());
  replayTo();
  EXPECT_EQ(RandomHelper::Sign(), 1.0f);
  replayTo();
  EXPECT_EQ(RandomHelper::SignAsInt(), 1);
}

}  // namespace
