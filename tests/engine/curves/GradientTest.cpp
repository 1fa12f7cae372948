/*
 * Checks a gradient that keeps colour keys and alpha keys as two separate lists and reads both at
 * one time to give a single RGBA value. Blend mixes the keys on either side of the time, while
 * Fixed takes the next key without mixing. Times lie between 0 and 1, and a time outside that
 * range is clamped, both when keys are set and when the gradient is read. Most tests build their
 * keys as arrays, pass them to the constructor or SetKeys, and compare the result through
 * ExpectColor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/curves/Gradient.h"

namespace {

using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientBlend;
using engine::GradientColorKey;
using engine::LogCapture;
using engine::LogLevel;

constexpr glm::vec3 Red{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 Blue{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 Black{0.0f};
constexpr glm::vec3 White{1.0f};

// Compares channel by channel, so that a failure says which of red, green, blue or alpha is off.
void ExpectColor(glm::vec4 actual, glm::vec4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

// Red to blue in colour; opaque to clear in alpha over the first half only, so that the two
// channels have keys at different times.
Gradient RedToBlue(GradientBlend mode) {
  const GradientColorKey colors[] = {{Red, 0.0f}, {Blue, 1.0f}};
  // Alpha reaches 0 at 0.5 and has no later key, so past the middle it holds 0 while the colour
  // goes on changing.
  const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 0.5f}};
  return Gradient(colors, alphas, mode);
}

// At 0.25 Blend is a quarter of the way to blue but half of the way to clear, which gives (0.75,
// 0, 0.25, 0.5). Fixed takes the first key at or after the time: at 0.01 that is already blue from
// time 1 and clear from time 0.5.
TEST(GradientEvaluation, BlendAndFixedReadTheSameKeysDifferently) {
  const struct {
    const char* name;
    GradientBlend mode;
    float t;
    glm::vec4 expected;
  } cases[] = {
      {"blend at the start is the first key", GradientBlend::Blend, 0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {"blend at a quarter mixes both channels", GradientBlend::Blend, 0.25f, {0.75f, 0.0f, 0.25f, 0.5f}},
      {"blend past the last alpha key holds it", GradientBlend::Blend, 0.75f, {0.25f, 0.0f, 0.75f, 0.0f}},
      {"blend at the end is the last key", GradientBlend::Blend, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"fixed at the start is the first key", GradientBlend::Fixed, 0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {"fixed just after a key takes the next key", GradientBlend::Fixed, 0.01f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"fixed at a key's time takes that key", GradientBlend::Fixed, 0.5f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"fixed past the last alpha key holds it", GradientBlend::Fixed, 0.75f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"blend below 0 is clamped to the start", GradientBlend::Blend, -2.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {"blend above 1 is clamped to the end", GradientBlend::Blend, 3.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"fixed above 1 is clamped to the end", GradientBlend::Fixed, 3.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectColor(RedToBlue(c.mode).Evaluate(c.t), c.expected);
  }
}

// The colour before 0.3 and after 0.6 is that of the nearest key, and 0.45 lies halfway between
// the two. With no alpha keys, alpha is 1 everywhere.
TEST(GradientEvaluation, KeysInsideTheRangeHoldTheirValueToTheEnds) {
  const GradientColorKey colors[] = {{Red, 0.3f}, {Blue, 0.6f}};
  Gradient gradient(colors, {});
  ExpectColor(gradient.Evaluate(0.1f), {1.0f, 0.0f, 0.0f, 1.0f});
  ExpectColor(gradient.Evaluate(0.45f), {0.5f, 0.0f, 0.5f, 1.0f});
  ExpectColor(gradient.Evaluate(0.9f), {0.0f, 0.0f, 1.0f, 1.0f});
}

// Everything is read at 0.5, where the blended alpha is 0.2 + (0.6 - 0.2) / 2 = 0.4 and the fixed
// one is that of the next key, 0.6. An empty list of one kind does not affect the other kind.
TEST(GradientEvaluation, MissingKeysOfAKindReadAsWhiteAndOpaque) {
  const GradientColorKey colors[] = {{Red, 0.0f}, {Blue, 1.0f}};
  const GradientAlphaKey alphas[] = {{0.2f, 0.0f}, {0.6f, 1.0f}};
  const struct {
    const char* name;
    Gradient gradient;
    glm::vec4 expected;
  } cases[] = {
      {"no keys at all", Gradient{}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {"colour keys only", Gradient(colors, {}), {0.5f, 0.0f, 0.5f, 1.0f}},
      {"alpha keys only", Gradient({}, alphas), {1.0f, 1.0f, 1.0f, 0.4f}},
      {"alpha keys only, fixed", Gradient({}, alphas, GradientBlend::Fixed), {1.0f, 1.0f, 1.0f, 0.6f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectColor(c.gradient.Evaluate(0.5f), c.expected);
  }
}

// Unlike a curve, a gradient keeps two keys at one time. Their given order matters: black has to
// stay before white, or the colour would already drift towards white before 0.5.
TEST(GradientEvaluation, KeysAtOneTimeMakeASharpEdge) {
  const GradientColorKey colors[] = {{Black, 0.0f}, {Black, 0.5f}, {White, 0.5f}, {White, 1.0f}};
  Gradient gradient(colors, {});
  ExpectColor(gradient.Evaluate(0.49f), {0.0f, 0.0f, 0.0f, 1.0f});
  ExpectColor(gradient.Evaluate(0.51f), {1.0f, 1.0f, 1.0f, 1.0f});
}

// A NaN time counts as 0 here, whereas a curve passes NaN on.
TEST(GradientEvaluation, NanTimeReadsAsTheStart) {
  Gradient gradient = RedToBlue(GradientBlend::Blend);
  ExpectColor(gradient.Evaluate(std::nanf("")), {1.0f, 0.0f, 0.0f, 1.0f});
}

// The time 1.5 becomes 1 and -0.5 becomes 0, and each colour has to move with its time when the
// keys are sorted.
TEST(GradientKeys, SetKeysSortsAndClampsTimes) {
  const GradientColorKey colors[] = {{Blue, 1.5f}, {Red, -0.5f}, {White, 0.5f}};
  const GradientAlphaKey alphas[] = {{0.0f, 0.9f}, {1.0f, 0.1f}};
  Gradient gradient;
  gradient.SetKeys(colors, alphas);
  ASSERT_EQ(gradient.ColorKeys().size(), 3u);
  EXPECT_EQ(gradient.ColorKeys()[0].time, 0.0f);
  EXPECT_EQ(gradient.ColorKeys()[0].color, Red);
  EXPECT_EQ(gradient.ColorKeys()[1].color, White);
  EXPECT_EQ(gradient.ColorKeys()[2].time, 1.0f);
  EXPECT_EQ(gradient.ColorKeys()[2].color, Blue);
  EXPECT_EQ(gradient.AlphaKeys()[0].time, 0.1f);
  EXPECT_EQ(gradient.AlphaKeys()[1].time, 0.9f);
  // A quarter is halfway from red at 0 to white at 0.5. Alpha falls from 1 at 0.1 to 0 at 0.9, so
  // it has lost 0.15 / 0.8 and stands at 0.8125.
  ExpectColor(gradient.Evaluate(0.25f), {1.0f, 0.5f, 0.5f, 1.0f - 0.15f / 0.8f});
}

// Passing no alpha keys clears the old ones. Had they stayed, alpha at 0.7 would be 0 and not 1.
TEST(GradientKeys, SetKeysReplacesEveryKey) {
  Gradient gradient = RedToBlue(GradientBlend::Blend);
  const GradientColorKey colors[] = {{Black, 0.0f}};
  gradient.SetKeys(colors, {});
  EXPECT_EQ(gradient.ColorKeys().size(), 1u);
  EXPECT_TRUE(gradient.AlphaKeys().empty());
  ExpectColor(gradient.Evaluate(0.7f), {0.0f, 0.0f, 0.0f, 1.0f});
}

TEST(GradientKeys, KeysBeyondTheLimitAreDroppedWithAWarning) {
  LogCapture log;
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  for (int i = 0; i < 10; ++i) {
    // The colour times fall from 1.0 to 0.1, so the order given and the order in time disagree and
    // show which of them decides what is dropped.
    colors.push_back({glm::vec3(static_cast<float>(i) / 10.0f), 1.0f - static_cast<float>(i) / 10.0f});
    alphas.push_back({0.5f, static_cast<float>(i) / 10.0f});
  }
  Gradient gradient(colors, alphas);
  // The limit holds for each kind separately, so eight of each stay.
  ASSERT_EQ(gradient.ColorKeys().size(), static_cast<std::size_t>(Gradient::MaxKeys));
  EXPECT_EQ(gradient.AlphaKeys().size(), static_cast<std::size_t>(Gradient::MaxKeys));
  // The first eight given stay (times 1.0 down to 0.3), not the eight earliest in time.
  EXPECT_FLOAT_EQ(gradient.ColorKeys().front().time, 0.3f);
  EXPECT_FLOAT_EQ(gradient.ColorKeys().back().time, 1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Gradient::SetKeys(): 10 colour keys given"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Gradient::SetKeys(): 10 alpha keys given"));
}

// The black key would sit between the other two; with it gone, the middle is an even mix of red
// and blue.
TEST(GradientKeys, AKeyWithANanTimeIsDroppedWithAWarning) {
  LogCapture log;
  const GradientColorKey colors[] = {{Red, 0.0f}, {Black, std::nanf("")}, {Blue, 1.0f}};
  Gradient gradient(colors, {});
  EXPECT_EQ(gradient.ColorKeys().size(), 2u);
  ExpectColor(gradient.Evaluate(0.5f), {0.5f, 0.0f, 0.5f, 1.0f});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "NaN time"));
}

// Only the way of reading changes and the keys stay. At 0.25 the blended colour was a mix, and now
// it is the next key of each kind.
TEST(GradientKeys, ModeCanBeChangedAfterwards) {
  Gradient gradient = RedToBlue(GradientBlend::Blend);
  EXPECT_EQ(gradient.Mode(), GradientBlend::Blend);
  gradient.SetMode(GradientBlend::Fixed);
  ExpectColor(gradient.Evaluate(0.25f), {0.0f, 0.0f, 1.0f, 0.0f});
}

}  // namespace
