/*
 * Maps the first direction to its one opposite and compares the second with it.
 */
#include "base/math/Direction.h"

namespace Tovik::Base::DirectionHelper {

bool IsOpposite(Direction dir1, Direction dir2) {
  switch (dir1) {
    case Direction::Up:
      return dir2 == Direction::Down;
    case Direction::Down:
      return dir2 == Direction::Up;
    case Direction::Left:
      return dir2 == Direction::Right;
    case Direction::Right:
      return dir2 == Direction::Left;
  }
  // Reached only when dir1 holds none of the four enumerators.
  return false;
}

}  // namespace Tovik::Base::DirectionHelper
