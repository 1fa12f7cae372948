/*
 * Checks that MixWithAlpha keeps the first colour's red, green and blue and takes alpha from a
 * second colour or a plain float.
 */
#include <gtest/gtest.h>

#include "base/extensions/ColorExtensions.h"

namespace {

using Tovik::Base::ColorExtensions::MixWithAlpha;

TEST(ColorMixWithAlpha, KeepsTheColourAndTakesTheAlpha) {
  const glm::vec4 orange(1.0f, 0.5f, 0.0f, 1.0f);
  EXPECT_EQ(MixWithAlpha(orange, glm::vec4(0.1f, 0.2f, 0.3f, 0.25f)), glm::vec4(1.0f, 0.5f, 0.0f, 0.25f));
  EXPECT_EQ(MixWithAlpha(orange, 0.0f), glm::vec4(1.0f, 0.5f, 0.0f, 0.0f));
}

}  // namespace
