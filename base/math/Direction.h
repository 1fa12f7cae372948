// The four screen directions, and which of them face each other.
//
// Up faces Down and Left faces Right; no direction is opposite to itself or to a turn of 90 degrees.
#pragma once

namespace Tovik::Base {

enum class Direction {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
};

namespace DirectionHelper {

/// True exactly for Up with Down and Left with Right, in either order.
bool IsOpposite(Direction dir1, Direction dir2);

}  // namespace DirectionHelper
}  // namespace Tovik::Base
