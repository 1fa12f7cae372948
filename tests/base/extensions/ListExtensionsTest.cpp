/*
 * Checks that the list forms of the random pick and shuffle give the default for an empty list and
 * otherwise match the array forms, using equally seeded generators.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/extensions/ListExtensions.h"

namespace {

namespace Lists = Tovik::Base::ListExtensions;
using Tovik::Base::SystemRandom;

TEST(ListRandomPick, EmptyListReportsFalseAndGivesTheDefault) {
  const std::vector<std::string> none;
  // Starts filled, so the empty string below shows that a failed pick overwrites it.
  std::string picked = "old";
  SystemRandom random(1);
  EXPECT_FALSE(Lists::TryGetRandom(none, random, picked));
  EXPECT_EQ(picked, "");
  EXPECT_FALSE(Lists::TryGetRandom(none, picked));
  EXPECT_EQ(Lists::GetRandom(none), "");
}

TEST(ListRandomPick, PicksAndShufflesLikeTheArrayForms) {
  const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
  SystemRandom random(5);
  SystemRandom twin(5);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    std::string picked;
    ASSERT_TRUE(Lists::TryGetRandom(names, random, picked));
    EXPECT_EQ(picked, names[twin.Next(0, 6)]);
  }

  std::vector<std::string> shuffled = names;
  std::vector<std::string> viaArray = names;
  // Both generators have served the same 20 picks, so the two shuffles start from the same point.
  Lists::Shuffle(shuffled, random);
  Tovik::Base::ArrayExtensions::Shuffle(viaArray, twin);
  EXPECT_EQ(shuffled, viaArray);
}

}  // namespace
