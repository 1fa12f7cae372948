/*
 * Checks that a box given by two corners flattens to a rect of corner plus size.
 */
#include <gtest/gtest.h>

#include "base/extensions/BoundsExtensions.h"

namespace {

namespace BoundsExt = Tovik::Base::BoundsExtensions;
using Tovik::Base::Bounds;
using Tovik::Base::Rect;

TEST(BoundsFlatViews, TakeTheGroundOrTheFrontPlaneOfTheBox) {
  const Bounds box{{-1.0f, 2.0f, 5.0f}, {3.0f, 4.0f, 11.0f}};
  const Rect ground = BoundsExt::RectXZ(box);
  // z takes the place of y: 5 to 11 gives y 5 and height 6.
  EXPECT_EQ(ground, (Rect{-1.0f, 5.0f, 4.0f, 6.0f}));
  EXPECT_EQ(ground.XMax(), 3.0f);
  EXPECT_EQ(ground.YMax(), 11.0f);
  EXPECT_EQ(BoundsExt::RectXY(box), (Rect{-1.0f, 2.0f, 4.0f, 2.0f}));
}

}  // namespace
