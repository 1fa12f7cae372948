/*
 * Lays out a string in a rectangle and draws it as coloured quads, one for each run of equal
 * coverage in a glyph's pixel row. Measuring and drawing share a cache of decoded lines that is
 * rebuilt when the text changes. Glyph bitmaps are baked for the size on screen, while widths,
 * advances and line heights stay in canvas units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Coverage in 16 steps: fewer distinct values make longer runs of one quad each.
int Step(std::uint8_t coverage) { return (coverage + 8) / 16; }

}  // namespace

void Text::Describe(TypeBuilder<Text>& type) {
  type.Field("text", &Text::text);
  type.Field("font", &Text::font);
  type.Field("fontSize", &Text::fontSize).Range(0.0f, 10000.0f);
  type.Field("alignment", &Text::alignment);
  type.Field("lineSpacing", &Text::lineSpacing).Range(0.0f, 100.0f);
}

const std::vector<Text::Line>& Text::Lines() const {
  if (decodedOnce_ && decodedText_ == text) return lines_;
  decodedOnce_ = true;
  decodedText_ = text;
  decoded_.clear();
  // Starts with one empty line, so an empty text still measures one line high. "a\r\nbc" becomes
  // the lines {0, 1} and {1, 2}, as neither control character is stored.
  lines_.assign(1, Line{});
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U'\n') {
      lines_.push_back({decoded_.size(), 0});
    } else if (c != U'\r') {
      decoded_.push_back(c);
      ++lines_.back().length;
    }
  }
  return lines_;
}

glm::vec2 Text::Measure() const {
  if (!font || !font->IsValid()) return glm::vec2(0.0f);
  const std::vector<Line>& lines = Lines();
  float width = 0.0f;
  for (const Line& line : lines) width = std::max(width, font->LineWidth(LineText(line), fontSize));
  return {width, static_cast<float>(lines.size()) * font->LineHeight(fontSize) * lineSpacing};
}

void Text::BuildGeometry(UiMeshBuilder& out, const UiRectangle& rect, float pixelsPerUnit,
                         glm::vec4 tint) const {
  if (!font || !font->IsValid() || fontSize <= 0.0f || text.empty()) return;
  const glm::vec4 base = color * tint;
  // The atlas takes whole pixel sizes of at least 1: size 0.5 at 64 pixels per unit bakes at 32,
  // so a baked pixel is 1/64 unit.
  const int pixels = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
  GlyphAtlas& atlas = font->Atlas(pixels);
  const float cell = fontSize / static_cast<float>(pixels);  // one baked pixel in canvas units

  const std::vector<Line>& lines = Lines();
  const float lineHeight = font->LineHeight(fontSize) * lineSpacing;
  const float block = static_cast<float>(lines.size()) * lineHeight;
  // The alignment counts row by row from the top left: 5 gives column 2 and row 1, the right edge
  // at middle height.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  const float top =
      row == 0 ? rect.Max().y : (row == 1 ? rect.Center().y + block * 0.5f : rect.min.y + block);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u32string_view line = LineText(lines[i]);
    const float width = font->LineWidth(line, fontSize);
    float pen =
        column == 0 ? rect.min.x : (column == 1 ? rect.Center().x - width * 0.5f : rect.Max().x - width);
    const float baseline = top - font->Ascent(fontSize) - static_cast<float>(i) * lineHeight;
    for (std::size_t k = 0; k < line.size(); ++k) {
      const BakedGlyph& glyph = atlas.Glyph(line[k]);
      const glm::vec2 corner{pen + glyph.offset.x * cell, baseline - glyph.offset.y * cell};
      for (int y = 0; y < glyph.height; ++y) {
        const float rowTop = corner.y - y * cell;
        int x = 0;
        while (x < glyph.width) {
          const int step = Step(glyph.At(x, y));
          int runEnd = x + 1;
          while (runEnd < glyph.width && Step(glyph.At(runEnd, y)) == step) ++runEnd;
          if (step > 0) {
            glm::vec4 c = base;
            // Coverage 255 gives step 16 and so the full alpha; coverage below 8 gives step 0 and
            // no quad.
            c.a *= static_cast<float>(step) / 16.0f;
            out.AddQuad({corner.x + x * cell, rowTop - cell}, {corner.x + runEnd * cell, rowTop}, c);
          }
          x = runEnd;
        }
      }
      pen += font->Advance(line[k], fontSize);
      // Kerning belongs to a pair within one line, so the last character has none.
      if (k + 1 < line.size()) pen += font->Kerning(line[k], line[k + 1], fontSize);
    }
  }
}

}  // namespace engine
