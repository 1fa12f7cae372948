/*
 * Checks that Reverse builds a new gradient in which a key at time t moves to 1 - t and the key
 * order is turned round, so the times still ascend. The table test compares the keys one by one
 * and then samples both gradients at mirrored times. The other test covers the blend mode and the
 * untouched input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/extensions/GradientExtensions.h"

namespace {

using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientBlend;
using engine::GradientColorKey;
using Tovik::Base::GradientExtensions::Reverse;

const glm::vec3 kRed(1.0f, 0.0f, 0.0f);
const glm::vec3 kGreen(0.0f, 1.0f, 0.0f);
const glm::vec3 kBlue(0.0f, 0.0f, 1.0f);

TEST(GradientReverse, MirrorsEveryKeyInTime) {
  const struct {
    const char* name;
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // Listed in output order: with uneven times, red at 0 ends up last at 1, green moves from 0.25
    // to 0.75, and blue stays at 0.5 but comes first.
    std::vector<GradientColorKey> expectedColors;
    std::vector<GradientAlphaKey> expectedAlphas;
  } cases[] = {
      {"red to blue",
       {{kRed, 0.0f}, {kBlue, 1.0f}},
       {{1.0f, 0.0f}, {1.0f, 1.0f}},
       {{kBlue, 0.0f}, {kRed, 1.0f}},
       {{1.0f, 0.0f}, {1.0f, 1.0f}}},
      {"uneven times",
       {{kRed, 0.0f}, {kGreen, 0.25f}, {kBlue, 0.5f}},
       {{0.2f, 0.1f}, {0.8f, 0.75f}},
       {{kBlue, 0.5f}, {kGreen, 0.75f}, {kRed, 1.0f}},
       {{0.8f, 0.25f}, {0.2f, 0.9f}}},
      {"a sharp edge keeps its sides", {{kRed, 0.5f}, {kBlue, 0.5f}}, {}, {{kBlue, 0.5f}, {kRed, 0.5f}}, {}},
      {"no keys", {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Gradient input(c.colors, c.alphas);
    const Gradient reversed = Reverse(input);
    // Leaves the test on a size mismatch, since the loop below indexes both lists.
    ASSERT_EQ(reversed.ColorKeys().size(), c.expectedColors.size());
    for (std::size_t i = 0; i < c.expectedColors.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(reversed.ColorKeys()[i].color, c.expectedColors[i].color);
      // 1 - t is rounded, so times may differ by a few float steps. Colours are only moved and
      // must match exactly.
      EXPECT_FLOAT_EQ(reversed.ColorKeys()[i].time, c.expectedColors[i].time);
    }
    ASSERT_EQ(reversed.AlphaKeys().size(), c.expectedAlphas.size());
    for (std::size_t i = 0; i < c.expectedAlphas.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(reversed.AlphaKeys()[i].alpha, c.expectedAlphas[i].alpha);
      EXPECT_FLOAT_EQ(reversed.AlphaKeys()[i].time, c.expectedAlphas[i].time);
    }
    // Read at mirrored times, the two gradients agree (away from a sharp edge).
    for (float t : {0.0f, 0.3f, 0.6f, 1.0f}) {
      // No sampled time or its mirror is 0.5, where the two keys of the sharp edge meet.
      const glm::vec4 a = reversed.Evaluate(t);
      const glm::vec4 b = input.Evaluate(1.0f - t);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[k], b[k], 1e-6f) << "t " << t << " channel " << k;
    }
  }
}

TEST(GradientReverse, LeavesTheInputAloneAndTakesTheDefaultBlendMode) {
  const GradientColorKey colors[] = {{kRed, 0.0f}, {kBlue, 0.8f}};
  const GradientAlphaKey alphas[] = {{0.5f, 0.2f}};
  // Fixed differs from the mode expected of the result, so a mode carried over from the input
  // would show.
  const Gradient input(colors, alphas, GradientBlend::Fixed);
  const Gradient reversed = Reverse(input);
  EXPECT_EQ(reversed.Mode(), GradientBlend::Blend);
  EXPECT_EQ(input.Mode(), GradientBlend::Fixed);
  EXPECT_EQ(input.ColorKeys()[0].color, kRed);
  EXPECT_EQ(input.ColorKeys()[1].time, 0.8f);
  EXPECT_EQ(input.AlphaKeys()[0].time, 0.2f);
}

}  // namespace
