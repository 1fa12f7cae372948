/*
 * Loads fonts from files, sound and damaged, and checks that each problem is reported as exactly
 * one error while the game goes on. The damaged files are made from the real font by cutting it or
 * overwriting a few bytes, then written to a temporary assets folder with a small JSON asset that
 * names them. Damage to the tables makes the whole font invalid, while damage to one outline costs
 * only that glyph. A fresh engine for each case keeps its errors apart from the others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/TrueTypeTestFont.h"

namespace engine {
namespace {

class FontFiles : public ::testing::Test {
 protected:
  // The types must be registered before a JSON asset with "type": "Font" can be loaded, so this
  // happens before a test makes its engine.
  FontFiles() {
    RegisterRenderTypes();
    RegisterUiTypes();
  }
};

// Returns an empty vector when the file cannot be opened; the size check at the start of the test
// that uses it catches that.
std::vector<std::uint8_t> RealFont() {
  std::ifstream in(TestEngine::DefaultAssetsRoot() / "fonts/DejaVuSans.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // An output stream does not make missing folders, so the parent is created first.
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before the font is loaded.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every code path that reads glyph data: metrics, kerning and the rasterised bitmap.
void UseEveryGlyphPath(Font& font) {
  // Besides plain letters, digits and a space, the text has an accented letter and a Chinese
  // character.
  const std::u32string text = U"Level 12: Merge! \u00e9\u4e2d";
  font.LineWidth(text, 32.0f);
  font.LineHeight(32.0f);
  for (char32_t c : text) font.Atlas(32).Glyph(c);
}

TEST_F(FontFiles, AFontFileCutShortOrDamagedIsOneErrorNamingTheFileAndNeverReachesTheRasteriser) {
  const std::vector<std::uint8_t> real = RealFont();
  ASSERT_GT(real.size(), 100000u);
  auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(real.begin(), real.begin() + size); };
  // Overwrites bytes in a copy and leaves its length alone, so the damage is in the values and not
  // in the file's size.
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> copy = real;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
    return copy;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;  // a fragment of the one error
  };
  // An sfnt file starts with a 12-byte header followed by 16-byte table records, so 100 bytes end
  // inside the sixth record (12 + 5 x 16 = 92). Numbers are stored high byte first: {0, 100} at
  // maxp + 4 claims 100 glyphs, and {0, 0} at hhea + 34 claims no horizontal metrics.
  const Case cases[] = {
      {"empty", {}, "the table directory is cut short"},
      {"only the header", cut(12), "the table directory is cut short"},
      {"cut inside the table directory", cut(100), "the table directory is cut short"},
      {"cut after the directory", cut(1000), "lies outside the"},
      {"cut at three quarters", cut(real.size() * 3 / 4), "lies outside the"},
      {"cut in half", cut(real.size() / 2), "lies outside the"},
      {"a collection", patched(0, {'t', 't', 'c', 'f'}), "a font collection"},
      {"no sfnt version", patched(0, {'a', 'b', 'c', 'd'}), "not a TrueType font"},
      {"glyph locations that run backwards", patched(TrueTypeTestFont().Table("loca") + 40, {0xFF, 0xFF}),
       "table loca: glyph"},
      {"fewer glyphs than the character map uses", patched(TrueTypeTestFont().Table("maxp") + 4, {0, 100}),
       "maps to glyph"},
      {"no horizontal metrics", patched(TrueTypeTestFont().Table("hhea") + 34, {0, 0}),
       "no horizontal metrics"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder assets;
    WriteBytes(assets.Root() / "fonts/bad.ttf", c.bytes);
    assets.Write("fonts/bad.json", R"({"type": "Font", "file": "fonts/bad.ttf"})");
    TestEngine engine(assets.Root());
    auto font = engine.GetAssets().Load<Font>("fonts/bad.json");
    // A bad file still gives a font object, only an invalid one, so callers get something they can
    // use.
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsValid());
    // Using the invalid font must neither crash nor report anything more: the count below still
    // expects the one error from loading.
    UseEveryGlyphPath(*font);
    const auto errors = engine.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(errors[0].rfind("Font::SetData(): fonts/bad.ttf is not a TrueType font the game can use: ", 0),
              0u)
        << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }
}

// A font whose tables are sound loads although a glyph's outline is damaged: that glyph draws
// empty, with one error the first time it is drawn at any size, and the font's others draw.
TEST_F(FontFiles, ADamagedGlyphDrawsEmptyWithOneErrorAndTheFontsOtherGlyphsDraw) {
  const TrueTypeTestFont real;
  const std::uint32_t a = real.GlyphOf(U'A');
  const std::uint32_t accented = real.GlyphOf(U'\u00e9');
  // The second case overwrites a component record, which only a composite glyph has.
  ASSERT_TRUE(real.IsComposite(accented));
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint32_t>> writes;  // two bytes at a place
    char32_t character;
    std::string error;
  };
  const std::string prefix = "Font::BakeGlyph(): fonts/bad.ttf: glyph ";
  // A glyph starts with a 10-byte header: the contour count, then the box. In a simple glyph the
  // contours' end points follow, two bytes each, so the first case changes the last of them. In a
  // composite the flags are at 10 and the component's glyph number at 12. In the third case 0x8001
  // is -32767 and 0x7FFF is 32767, which makes the box 65,534 units wide.
  const Case cases[] = {
      {"points past the glyph's data",
       {{real.GlyphAt(a) + 10 + 2 * (real.U16(real.GlyphAt(a)) - 1), 0xFFFE}},
       U'A',
       prefix + std::to_string(a) + " (for U+0041) is damaged and draws empty: table glyf is cut short: "},
      {"a composite built of itself",
       {{real.GlyphAt(accented) + 12, accented}},
       U'\u00e9',
       prefix + std::to_string(accented) + " (for U+00E9) is damaged and draws empty: table glyf: glyph " +
           std::to_string(accented) + " is built of itself"},
      // 65,000 font units wide: hundreds of pixels at size 32, in a font about 2,400 units high.
      {"a box far wider than the font",
       {{real.GlyphAt(a) + 2, 0x8001}, {real.GlyphAt(a) + 6, 0x7FFF}},
       U'A',
       prefix + std::to_string(a) + " (for U+0041) is damaged and draws empty: its box is "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrueTypeTestFont damaged = real;
    for (const auto& [at, value] : c.writes) damaged.SetU16(at, value);
    TempFolder assets;
    WriteBytes(assets.Root() / "fonts/bad.ttf", damaged.bytes);
    assets.Write("fonts/bad.json", R"({"type": "Font", "file": "fonts/bad.ttf"})");
    TestEngine engine(assets.Root());
    auto font = engine.GetAssets().Load<Font>("fonts/bad.json");
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->IsValid());
    EXPECT_TRUE(engine.Errors().empty());
    // The damaged glyph is asked for four times, twice at each of two sizes, and must still leave
    // a single error.
    for (int size : {32, 48}) {
      for (int twice = 0; twice < 2; ++twice) {
        EXPECT_TRUE(font->Atlas(size).Glyph(c.character).coverage.empty());
        for (char32_t other : std::u32string(U"Merge! e")) {
          // A space has no outline and is empty in a sound font too; the other letters must have
          // pixels.
          EXPECT_EQ(font->Atlas(size).Glyph(other).coverage.empty(), other == U' ');
        }
      }
    }
    // Its metrics are in tables that check out: the text around it is laid out as usual.
    EXPECT_GT(font->Advance(c.character, 32.0f), 10.0f);
    const auto errors = engine.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Each expected text is the start of the error, since the wording after it may hold further
    // details.
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
  }
}

TEST_F(FontFiles, AFontThatNamesAFolderOrNoFileSaysSo) {
  struct Case {
    const char* name;
    const char* asset;
    const char* error;
  };
  // In the first case "fonts" really is a folder, because bad.json itself is written into it.
  const Case cases[] = {
      {"a folder", R"({"type": "Font", "file": "fonts"})",
       "Font::OnLoad(): fonts is a folder or a device, not a file (for fonts/bad.json)"},
      {"no file", R"({"type": "Font", "file": ""})",
       "Font::OnLoad(): fonts/bad.json names no file in \"file\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder assets;
    assets.Write("fonts/bad.json", c.asset);
    TestEngine engine(assets.Root());
    auto font = engine.GetAssets().Load<Font>("fonts/bad.json");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsValid());
    // Comparing the whole list checks the exact text and also that nothing else was reported.
    EXPECT_EQ(engine.Errors(), std::vector<std::string>{c.error});
  }
}

TEST_F(FontFiles, TheGamesFontsPassTheCheckAndDrawTheirGlyphs) {
  for (const char* path : {"fonts/DejaVuSans.json", "fonts/DejaVuSans-Bold.json"}) {
    SCOPED_TRACE(path);
    // Made without a root, the engine does not use a temporary folder, so these are the fonts the
    // game has.
    TestEngine engine;
    auto font = engine.GetAssets().Load<Font>(path);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsValid());
    EXPECT_FALSE(font->Atlas(32).Glyph(U'M').coverage.empty());
    EXPECT_TRUE(engine.Errors().empty());
  }
}

}  // namespace
}  // namespace engine
