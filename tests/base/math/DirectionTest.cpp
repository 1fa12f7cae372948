/*
 * Checks which directions count as opposite, over all sixteen ordered pairs, and fixes the number
 * behind each direction.
 */
#include <gtest/gtest.h>

#include "base/math/Direction.h"

namespace {

using Tovik::Base::Direction;
using Tovik::Base::DirectionHelper::IsOpposite;

TEST(DirectionOpposites, OnlyUpDownAndLeftRightFaceEachOther) {
  // Rows dir1, columns dir2, in the order Up, Down, Left, Right.
  constexpr bool expected[4][4] = {
      {false, true, false, false},
      {true, false, false, false},
      {false, false, false, true},
      {false, false, true, false},
  };
  // Must keep the order of the table's rows and columns, since i and j index both.
  const Direction all[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE(testing::Message() << "dir1 " << i << ", dir2 " << j);
      EXPECT_EQ(IsOpposite(all[i], all[j]), expected[i][j]);
    }
  }
}

// Reordering the enumerators would change the meaning of values kept as numbers.
TEST(DirectionValues, KeepTheirStoredNumbers) {
  EXPECT_EQ(static_cast<int>(Direction::Up), 0);
  EXPECT_EQ(static_cast<int>(Direction::Down), 1);
  EXPECT_EQ(static_cast<int>(Direction::Left), 2);
  EXPECT_EQ(static_cast<int>(Direction::Right), 3);
}

}  // namespace
