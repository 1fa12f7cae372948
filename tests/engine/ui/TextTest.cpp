/*
 * Follows text from bytes to geometry: UTF-8 is decoded into code points, lines are measured with
 * a real font, and glyphs are turned into quads inside a rectangle. Most texts here are plain
 * objects outside any scene, given their font, size and string by hand.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

// Each byte that cannot be used becomes its own U+FFFD: the two bytes left of a cut three-byte
// form give two, and an encoded surrogate gives three. The literal with the stray byte is split
// because "\x80b" would be read as one long hex escape.
const Utf8Case kUtf8Cases[] = {
    {"plain ascii", "Next", U"Next"},
    {"two, three and four byte forms", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82", U"\u00E9\u20AC\U0001F642"},
    {"stray continuation byte",
     "a\x80"
     "b",
     U"a\uFFFDb"},
    {"cut sequence at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
    {"overlong form", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
};

TEST(Utf8Decoding, BytesBecomeCodePointsAndBadBytesBecomeReplacements) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
  }
}

class TextMeasures : public ::testing::Test {
 protected:
  void SetUp() override {
    font = scene.engine.GetAssets().Load<Font>("fonts/DejaVuSans.json");
    // A fatal failure in SetUp() keeps the test body from running, so the tests can use the font
    // without checking it.
    ASSERT_TRUE(font && font->IsValid());
  }
  testing::UiScene scene;
  std::shared_ptr<Font> font;
};

TEST_F(TextMeasures, WidthsAddUpAndScaleWithTheSize) {
  Text text;
  text.font = font;
  text.fontSize = 40.0f;
  text.text = "ii";
  const float narrow = text.Measure().x;
  text.text = "WW";
  const float wide = text.Measure().x;
  // In a proportional font W is far wider than i; equal advances would fail here.
  EXPECT_GT(wide, 2.0f * narrow);
  text.fontSize = 80.0f;
  EXPECT_NEAR(text.Measure().x, 2.0f * wide, 1e-3f);
  EXPECT_NEAR(font->Ascent(40.0f) + font->Descent(40.0f), 40.0f, 1e-3f);  // the size is the full height
}

TEST_F(TextMeasures, LinesStackByTheLineHeightAndTheWidestLineCounts) {
  Text text;
  text.font = font;
  text.fontSize = 30.0f;
  text.text = "Level";
  const glm::vec2 one = text.Measure();
  text.text = "Level\nLevel 12";
  const glm::vec2 two = text.Measure();
  EXPECT_NEAR(one.y, font->LineHeight(30.0f), 1e-3f);
  EXPECT_NEAR(two.y, 2.0f * one.y, 1e-3f);
  // "Level 12" is the longer line, so the second line must set the width.
  EXPECT_GT(two.x, one.x);
  text.text = "";
  // Only the width of an empty text is checked.
  EXPECT_EQ(text.Measure().x, 0.0f);
}

TEST_F(TextMeasures, ATextRewrittenInPlaceIsMeasuredAndDrawnAsItNowReads) {
  Text text;
  text.font = font;
  text.fontSize = 30.0f;
  text.text = "ab";
  const glm::vec2 oneLine = text.Measure();
  UiMeshBuilder before;
  text.BuildGeometry(before, {{0.0f, 0.0f}, {200.0f, 200.0f}}, 1.0f, glm::vec4(1.0f));
  // Nothing tells the text that it changed, so a layout kept from before must be compared by
  // content and not by length or address.
  text.text[1] = '\n';  // the same length, another text
  EXPECT_NEAR(text.Measure().y, 2.0f * oneLine.y, 1e-3f);
  EXPECT_LT(text.Measure().x, oneLine.x);
  UiMeshBuilder after;
  text.BuildGeometry(after, {{0.0f, 0.0f}, {200.0f, 200.0f}}, 1.0f, glm::vec4(1.0f));
  // The line break draws nothing, so the quads of "b" are gone.
  EXPECT_LT(after.QuadCount(), before.QuadCount());
}

TEST_F(TextMeasures, GlyphsAreBakedOncePerPixelSizeAndPlacedByTheAlignment) {
  Text text;
  text.font = font;
  text.fontSize = 20.0f;
  text.text = "Hi";
  const UiRectangle rect{{-100, -50}, {200, 100}};
  const struct {
    TextAlignment alignment;
    float left, right, bottom, top;  // where the geometry must lie
  } cases[] = {
      {TextAlignment::UpperLeft, -100, -60, 20, 50},
      {TextAlignment::MiddleCenter, -20, 20, -15, 15},
      {TextAlignment::LowerRight, 60, 100, -50, -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    text.alignment = c.alignment;
    UiMeshBuilder b;
    text.BuildGeometry(b, rect, 2.0f, glm::vec4(1.0f));
    ASSERT_GT(b.QuadCount(), 10u);
    for (const auto& v : b.Vertices()) {
      EXPECT_GE(v.position.x, c.left);
      EXPECT_LE(v.position.x, c.right);
      EXPECT_GE(v.position.y, c.bottom);
      EXPECT_LE(v.position.y, c.top);
    }
  }
  // Three builds used the same two letters, so the atlas for 40 pixels holds just H and i.
  EXPECT_EQ(font->Atlas(40).GlyphCount(), 2u);  // 20 units at 2 pixels per unit
}

TEST(FontFailures, AMissingOrBrokenFontDrawsNothingWithAnError) {
  testing::UiScene scene;
  Font broken;
  EXPECT_FALSE(broken.SetData({1, 2, 3, 4}));
  EXPECT_FALSE(broken.IsValid());
  Text text;
  // This is another font, one that was never given data, so both ways of being unusable are
  // covered.
  text.font = std::make_shared<Font>();
  text.text = "x";
  UiMeshBuilder b;
  text.BuildGeometry(b, {{0, 0}, {10, 10}}, 1.0f, glm::vec4(1.0f));
  EXPECT_EQ(b.QuadCount(), 0u);
  EXPECT_EQ(text.Measure(), glm::vec2(0.0f));
  EXPECT_FALSE(scene.engine.Errors().empty());
}

}  // namespace
}  // namespace engine
