/*
 * Tests the check that stands between a font file and the rasteriser. A TrueTypeCheck first goes
 * over the font's tables and then answers for single glyphs, in that order: glyphs are refused
 * until the tables have passed. The tests run it over the real fonts, over copies with one glyph
 * damaged, and over composites linked into a long chain, where the answer must not depend on which
 * glyph is asked for first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/src/TrueTypeCheck.h"
#include "tests/engine/ui/TrueTypeTestFont.h"

namespace engine {
namespace {

// These are bits in the flags that start each component record of a composite glyph. Clearing the
// first makes the arguments point numbers; clearing the second makes the record the last one.
constexpr std::uint32_t kArgumentsAreOffsets = 0x02;
constexpr std::uint32_t kMoreComponents = 0x20;

TEST(TrueTypeCheck, TheGamesFontsPassTheTablesAndEveryGlyph) {
  for (const char* path : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
    SCOPED_TRACE(path);
    const TrueTypeTestFont font(path);
    TrueTypeCheck check;
    std::string failure;
    ASSERT_TRUE(check.CheckTables(font.bytes, failure)) << failure;
    ASSERT_EQ(check.GlyphCount(), font.GlyphCount());
    // Makes sure the loop below really goes over a large font and does not pass on an empty one.
    ASSERT_GT(check.GlyphCount(), 5000u);
    for (std::uint32_t g = 0; g < check.GlyphCount(); ++g)
      ASSERT_TRUE(check.CheckGlyph(g, failure)) << failure;
    // The rasteriser reads nothing for a glyph the font does not have.
    EXPECT_TRUE(check.CheckGlyph(check.GlyphCount(), failure));
  }
}

TEST(TrueTypeCheck, GlyphsAreNotCheckedBeforeTheTables) {
  TrueTypeCheck check;
  std::string failure;
  EXPECT_FALSE(check.CheckGlyph(0, failure));
  EXPECT_EQ(failure, "the font's tables are not checked");
  const std::vector<std::uint8_t> notAFont(64, 0);
  EXPECT_FALSE(check.CheckTables(notAFont, failure));
  // Tables that were looked at and failed count the same as tables never checked.
  EXPECT_FALSE(check.CheckGlyph(0, failure));
  EXPECT_EQ(check.GlyphCount(), 0u);
}

// One glyph damaged in the real font: the tables still check out, that glyph fails (the same way
// each time it is asked for) and a glyph beside it stays sound.
TEST(TrueTypeCheck, ADamagedGlyphFailsOnItsOwn) {
  const TrueTypeTestFont real;
  const std::uint32_t a = real.GlyphOf(U'A');
  const std::uint32_t o = real.GlyphOf(U'O');
  const std::uint32_t e = real.GlyphOf(U'e');
  const std::uint32_t accented = real.GlyphOf(U'\u00e9');
  ASSERT_FALSE(real.IsComposite(a));
  // Two of the cases need a glyph with exactly two contours, whose end points are at 10 and 12
  // bytes from its start.
  ASSERT_EQ(real.U16(real.GlyphAt(o)), 2u);  // contours
  ASSERT_TRUE(real.IsComposite(accented));
  // Component records follow the 10-byte glyph header: flags first, then the component's glyph
  // number two bytes on.
  const std::size_t firstComponent = real.GlyphAt(accented) + 10;

  struct Case {
    const char* name;
    std::function<void(TrueTypeTestFont&)> damage;
    std::uint32_t glyph;
    const char* failure;  // a fragment; empty when the glyph is still sound
  };
  // Finds the last contour's end point from the contour count at the glyph's start. With two
  // contours that is 10 + 2 x (2 - 1) = 12. The length of the instructions follows right after it,
  // which one case uses.
  auto lastEndPoint = [](TrueTypeTestFont& f, std::uint32_t g) {
    return f.GlyphAt(g) + 10 + 2 * (f.U16(f.GlyphAt(g)) - 1);
  };
  const Case cases[] = {
      {"its points run past its data", [&](TrueTypeTestFont& f) { f.SetU16(lastEndPoint(f, a), 0xFFFE); }, a,
       "table glyf is cut short"},
      {"its instructions run past its data",
       [&](TrueTypeTestFont& f) { f.SetU16(lastEndPoint(f, a) + 2, 0xFFFF); }, a, "table glyf is cut short"},
      {"its contours' end points fall",
       [&](TrueTypeTestFont& f) { f.SetU16(f.GlyphAt(o) + 10, f.U16(f.GlyphAt(o) + 12) + 1); }, o,
       "its contours' end points do not rise"},
      {"its box is the wrong way round", [&](TrueTypeTestFont& f) { f.SetU16(f.GlyphAt(a) + 2, 3000); }, a,
       "its box's corners are the wrong way round"},
      {"its last contour is one point off the curve",
       [&](TrueTypeTestFont& f) {
         // End points are the numbers of the contours' last points. Ending the first contour at
         // last - 1 leaves the second with the single point last, and clearing bit 0 of its flags
         // takes that point off the curve.
         const std::uint32_t last = f.U16(lastEndPoint(f, o));
         f.SetU16(f.GlyphAt(o) + 10, last - 1);  // the first contour takes all the points but the last
         f.bytes[f.FlagsOf(o, last)] &= ~1;
       },
       o, "its last contour is one point off the curve"},
      {"a composite placed by matching points",
       [&](TrueTypeTestFont& f) { f.SetU16(firstComponent, f.U16(firstComponent) & ~kArgumentsAreOffsets); },
       accented, "a component is placed by matching points"},
      {"a composite built of itself", [&](TrueTypeTestFont& f) { f.SetU16(firstComponent + 2, accented); },
       accented, "is built of itself"},
      {"a composite whose component is damaged",
       [&](TrueTypeTestFont& f) { f.SetU16(lastEndPoint(f, e), 0xFFFE); }, accented,
       "table glyf is cut short"},
      {"a composite whose component the font lacks (skipped by the rasteriser)",
       [&](TrueTypeTestFont& f) { f.SetU16(firstComponent + 2, 0xFFFF); }, accented, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrueTypeTestFont font = real;
    c.damage(font);
    TrueTypeCheck check;
    std::string failure;
    // The damage lies inside one outline, so the tables have to pass; otherwise the glyph check
    // would not be what is tested.
    ASSERT_TRUE(check.CheckTables(font.bytes, failure)) << failure;
    if (*c.failure == '\0') {
      EXPECT_TRUE(check.CheckGlyph(c.glyph, failure)) << failure;
      continue;
    }
    ASSERT_FALSE(check.CheckGlyph(c.glyph, failure));
    EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    std::string again;
    // Asking again must give the same answer and the same text, also if the first result was
    // remembered.
    EXPECT_FALSE(check.CheckGlyph(c.glyph, again));
    EXPECT_EQ(again, failure);
    EXPECT_TRUE(check.CheckGlyph(real.GlyphOf(U'B'), failure)) << failure;
  }
}

// A chain of 18 composites, each the only component of the one before, ending in a simple glyph:
// the first two nest more than 16 deep, the rest do not, whichever is checked first.
TEST(TrueTypeCheck, CompositesNestedTooDeepFailWhicheverGlyphIsCheckedFirst) {
  TrueTypeTestFont font;
  std::vector<std::uint32_t> chain;
  for (std::uint32_t g = 0; g < font.GlyphCount() && chain.size() < 18; ++g) {
    // All the links are collected before the first one is rewritten, so the changes cannot affect
    // which glyphs are picked.
    if (font.IsComposite(g)) chain.push_back(g);
  }
  ASSERT_EQ(chain.size(), 18u);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const std::size_t record = font.GlyphAt(chain[i]) + 10;
    // Only the bit for further components is cleared. The other flags stay, as they say how the
    // rest of the record is laid out.
    font.SetU16(record, font.U16(record) & ~kMoreComponents);
    // The last link points to the simple glyph for e. Link 2 then has 15 composites and e below
    // it, 16 levels, and passes; link 1 has 17 and link 0 has 18, and both fail.
    font.SetU16(record + 2, i + 1 < chain.size() ? chain[i + 1] : font.GlyphOf(U'e'));
  }
  // Starting from the far end matters: links 17 and 2 have then passed already, and the depth
  // below them must still count when links 1 and 0 are checked.
  const std::vector<std::vector<std::size_t>> orders = {{0, 1, 2, 17}, {17, 2, 1, 0}, {2, 0, 1}, {1, 2, 0}};
  for (const auto& order : orders) {
    TrueTypeCheck check;
    std::string failure;
    ASSERT_TRUE(check.CheckTables(font.bytes, failure)) << failure;
    for (std::size_t i : order) {
      SCOPED_TRACE("link " + std::to_string(i) + " of order starting at " + std::to_string(order[0]));
      // Text left over from an earlier link would otherwise satisfy the search below.
      failure.clear();
      EXPECT_EQ(check.CheckGlyph(chain[i], failure), i >= 2) << failure;
      // Found under a glyph that already failed, the failure names that glyph.
      if (i < 2)
        EXPECT_NE(failure.find(" is built of components nested more than 16 deep"), std::string::npos);
      // The exact text is only certain for a link that is asked for first, when no failure below
      // it is known yet.
      if (i < 2 && i == order[0]) {
        EXPECT_EQ(failure, "table glyf: glyph " + std::to_string(chain[i]) +
                               " is built of components nested more than 16 deep");
      }
    }
  }
}

}  // namespace
}  // namespace engine
