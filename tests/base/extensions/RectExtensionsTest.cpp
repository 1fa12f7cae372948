/*
 * Checks growing, clamping and moving of rects stored as corner plus size, against values worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include "base/extensions/RectExtensions.h"

namespace {

namespace Rects = Tovik::Base::RectExtensions;
using Tovik::Base::Rect;

TEST(RectExpand, GrowsEverySideByTheAmount) {
  const struct {
    const char* name;
    Rect rect;
    // Moves each side outwards, so the corner drops by the amount once and the size grows by it
    // twice: with 1, x goes from 0 to -1 and the width from 10 to 12. A negative amount shrinks
    // the rect.
    float amount;
    Rect expected;
  } cases[] = {
      {"grow by one", {0.0f, 0.0f, 10.0f, 5.0f}, 1.0f, {-1.0f, -1.0f, 12.0f, 7.0f}},
      {"shrink by one", {0.0f, 0.0f, 10.0f, 5.0f}, -1.0f, {1.0f, 1.0f, 8.0f, 3.0f}},
      {"zero leaves it", {2.0f, 3.0f, 4.0f, 5.0f}, 0.0f, {2.0f, 3.0f, 4.0f, 5.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rects::Expand(c.rect, c.amount), c.expected);
  }
}

TEST(RectClamp, KeepsEachCoordinateInsideItsSide) {
  const Rect rect{-1.0f, 2.0f, 4.0f, 2.0f};  // x from -1 to 3, y from 2 to 4
  const struct {
    const char* name;
    glm::vec2 position;
    glm::vec2 expected;
  } cases[] = {
      {"inside stays", {0.5f, 3.0f}, {0.5f, 3.0f}},     {"left and below", {-5.0f, 0.0f}, {-1.0f, 2.0f}},
      {"right and above", {9.0f, 9.0f}, {3.0f, 4.0f}},  {"on the edge stays", {3.0f, 2.0f}, {3.0f, 2.0f}},
      {"only x outside", {-2.0f, 3.5f}, {-1.0f, 3.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Exact comparison works because a clamped coordinate is either the input or the edge itself.
    EXPECT_EQ(Rects::Clamp(rect, c.position), c.expected);
  }
}

TEST(RectTranslate, MovesTheCornerAndKeepsTheSize) {
  EXPECT_EQ(Rects::Translate({1.0f, 2.0f, 3.0f, 4.0f}, {-2.0f, 0.5f}), (Rect{-1.0f, 2.5f, 3.0f, 4.0f}));
}

}  // namespace
