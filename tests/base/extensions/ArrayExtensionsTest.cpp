/*
 * Pins down the random pick and shuffle helpers by replaying their draws. A test hands one
 * generator to the helper and works out the expected result from a second one with the same seed,
 * or from the global generator seeded again. Where one further draw is compared afterwards, it
 * shows that both streams are still in step, so a helper that draws more or fewer numbers fails
 * even if its output still looks random.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <vector>

#include "base/extensions/ArrayExtensions.h"
#include "engine/core/Random.h"

namespace {

namespace Arrays = Tovik::Base::ArrayExtensions;
using Tovik::Base::SystemRandom;

std::vector<int> Iota(int count) {
  std::vector<int> values(count);
  std::iota(values.begin(), values.end(), 0);
  return values;
}

// The forward shuffle written out from its draws: j in [i, count), then swap i and j.
std::vector<int> ForwardShuffleOf(std::vector<int> values, SystemRandom& random) {
  const int count = static_cast<int>(values.size());
  // The upper bound is exclusive, so the last step can only swap the last element with itself.
  // That draw still counts: leaving it out would put the streams out of step.
  for (int i = 0; i < count; ++i) std::swap(values[i], values[random.Next(i, count)]);
  return values;
}

TEST(ArrayRandomPick, EmptyArrayGivesTheDefaultValueWithoutADraw) {
  SystemRandom random(3);
  SystemRandom twin(3);
  const std::array<int*, 0> noPointers{};
  const std::span<const int> noInts;
  int sentinel = 7;
  // Starts non-null, so the null check below shows that a failed pick overwrites the output
  // instead of leaving it alone.
  int* picked = &sentinel;
  EXPECT_FALSE(Arrays::TryGetRandom(noPointers, random, picked));
  EXPECT_EQ(picked, nullptr);
  EXPECT_EQ(Arrays::GetRandom(noInts, random), 0);
  EXPECT_EQ(random.NextDouble(), twin.NextDouble()) << "an empty pick must not draw";

  // The global generator has no twin, so its first value is recorded and the same seed is set
  // again before the pick.
  engine::Random::Seed(9);
  const float firstDraw = engine::Random::Value();
  engine::Random::Seed(9);
  int value = 5;
  EXPECT_FALSE(Arrays::TryGetRandom(noInts, value));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(engine::Random::Value(), firstDraw) << "an empty pick must not draw";
}

TEST(ArrayRandomPick, TakesTheElementAtOneIntegerDraw) {
  const int items[] = {10, 20, 30, 40, 50};
  SystemRandom random(11);
  SystemRandom twin(11);
  engine::Random::Seed(4);
  // Drawn ahead of the picks because there is one global stream: drawing inside the loop below
  // would advance the stream the helper reads.
  std::vector<int> globalIndices;
  for (int i = 0; i < 30; ++i) globalIndices.push_back(engine::Random::Range(0, 5));
  engine::Random::Seed(4);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    int fromGlobal = 0;
    ASSERT_TRUE(Arrays::TryGetRandom(items, fromGlobal));
    EXPECT_EQ(fromGlobal, items[globalIndices[i]]);
    const int fromSeeded = Arrays::GetRandom(items, random);
    EXPECT_EQ(fromSeeded, items[twin.Next(0, 5)]);
  }
}

TEST(ArrayShuffle, SeededShuffleIsTheForwardShuffleOfItsDraws) {
  const struct {
    const char* name;
    int count;
    std::uint64_t seed;
  } cases[] = {
      {"no elements", 0, 1}, {"one element", 1, 2}, {"two elements", 2, 3},
      {"a handful", 7, 4},   {"many", 64, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> values = Iota(c.count);
    SystemRandom random(c.seed);
    Arrays::Shuffle(std::span(values), random);

    SystemRandom twin(c.seed);
    EXPECT_EQ(values, ForwardShuffleOf(Iota(c.count), twin));
    EXPECT_EQ(random.NextDouble(), twin.NextDouble()) << "one draw per element";
    // Sorting must give back 0 to count - 1, which shows that no element was lost or doubled.
    std::vector<int> sorted = values;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, Iota(c.count));
  }
}

TEST(ArrayShuffle, SameSeedGivesTheSameOrderAndOtherSeedsMix) {
  std::array<int, 20> first{};
  std::iota(first.begin(), first.end(), 0);
  std::array<int, 20> second = first;
  std::array<int, 20> other = first;
  SystemRandom a(77);
  SystemRandom b(77);
  SystemRandom c(78);
  Arrays::Shuffle(first, a);
  Arrays::Shuffle(second, b);
  Arrays::Shuffle(other, c);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

TEST(ArrayShuffle, GlobalShuffleTakesOneDrawPerElementFromIAndUp) {
  engine::Random::Seed(21);
  std::vector<int> expected = Iota(9);
  for (int i = 0; i < 9; ++i) std::swap(expected[i], expected[engine::Random::Range(i, 9)]);
  // Taken after the nine expected draws, so the last check fails if Shuffle makes more or fewer.
  const float next = engine::Random::Value();

  engine::Random::Seed(21);
  int values[9];
  std::iota(std::begin(values), std::end(values), 0);
  Arrays::Shuffle(values);
  EXPECT_EQ(std::vector<int>(std::begin(values), std::end(values)), expected);
  EXPECT_EQ(engine::Random::Value(), next);
}

}  // namespace
