/*
 * Turns font file bytes into metrics and cached glyph bitmaps, using stb_truetype. SetData checks
 * the tables, sets up the rasteriser and keeps both in one Data block, which every metric and bake
 * reads. Atlas hands out one cache per pixel size, and a glyph missing from that cache is baked
 * through the owning font. Metrics scale font units directly and need no atlas. Without a Data
 * block, metrics are 0 and glyphs come out empty.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/src/TrueTypeCheck.h"

// The rasteriser is compiled here only; its own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

struct Font::Data {
  // info points into these bytes, so they must stay in place and unchanged as long as it is used.
  std::vector<std::uint8_t> bytes;
  TrueTypeCheck check;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units; descent is negative
  std::unordered_set<int> damagedGlyphs;     // already reported

  // The scale is size / (ascent - descent): with ascent 1900, descent -500 and size 24 it is 0.01,
  // so Ascent gives 19 and Descent 5.
  float ScaleFor(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }
};

// Empty results are cached too, so a damaged or blank glyph is not baked again. The returned
// reference survives later insertions, since unordered_map does not move its elements, but not the
// clearing of the atlases in SetData.
const BakedGlyph& GlyphAtlas::Glyph(char32_t codePoint) {
  auto found = glyphs_.find(codePoint);
  if (found != glyphs_.end()) return found->second;
  BakedGlyph glyph = font_ ? font_->BakeGlyph(codePoint, pixelSize_, scale_) : BakedGlyph{};
  return glyphs_.emplace(codePoint, std::move(glyph)).first->second;
}

BakedGlyph Font::BakeGlyph(char32_t codePoint, int pixelSize, float scale) {
  BakedGlyph glyph;
  if (!data_) return glyph;
  const stbtt_fontinfo* info = &data_->info;
  const int index = stbtt_FindGlyphIndex(info, static_cast<int>(codePoint));
  // Its box and outline are read below: nothing of them reaches the rasteriser unchecked.
  std::string failure;
  if (!data_->check.CheckGlyph(static_cast<std::uint32_t>(index), failure)) {
    ReportDamagedGlyph(index, codePoint, failure);
    return glyph;
  }
  // A glyph box far larger than the pixel size is damage, and would ask for a huge bitmap.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, index, scale, scale, &x0, &y0, &x1, &y1);
  // At pixel size 32 the limit is 16 * 32 + 64 = 576 pixels a side; the constant leaves room at
  // tiny sizes. The sides are subtracted in long long because extreme corners could overflow an
  // int.
  const long long limit = 16ll * std::max(pixelSize, 1) + 64;
  const long long width = static_cast<long long>(x1) - x0, height = static_cast<long long>(y1) - y0;
  if (width > limit || height > limit) {
    ReportDamagedGlyph(index, codePoint,
                       "its box is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels at pixel size " + std::to_string(pixelSize));
    return glyph;
  }
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* bitmap = stbtt_GetGlyphBitmap(info, scale, scale, index, &w, &h, &xoff, &yoff);
  // A glyph without an outline, such as a space, gives no bitmap: it stays 0 x 0 and is not an
  // error.
  if (bitmap) {
    glyph.width = w;
    glyph.height = h;
    glyph.offset = {xoff, yoff};
    glyph.coverage.assign(bitmap, bitmap + static_cast<std::size_t>(w) * h);
    stbtt_FreeBitmap(bitmap, nullptr);
  }
  return glyph;
}

void Font::ReportDamagedGlyph(int glyph, char32_t codePoint, const std::string& what) {
  // Keyed by glyph index, so code points that share a glyph, and further pixel sizes, add no
  // second message. Needs data_, which BakeGlyph has checked by then.
  if (!data_->damagedGlyphs.insert(glyph).second) return;
  char character[16];
  std::snprintf(character, sizeof character, "U+%04X", static_cast<unsigned>(codePoint));
  Log::Error("Font::BakeGlyph(): " + SourceName() + ": glyph " + std::to_string(glyph) + " (for " +
             character + ") is damaged and draws empty: " + what);
}

std::string Font::SourceName() const { return file.empty() ? std::string("the data") : file; }

Font::Font() = default;
Font::~Font() = default;

void Font::Describe(TypeBuilder<Font>& type) { type.Field("file", &Font::file); }

void Font::OnLoad() {
  Assets* assets = Assets::Current();
  if (!assets) {
    Log::Error("Font::OnLoad(): no asset cache to read " + file + " (for " + AssetPath() + ")");
    return;
  }
  auto bytes = assets->ReadFileBytes(file, "Font::OnLoad()", AssetPath(), "file");
  if (bytes) SetData(std::move(*bytes));
}

bool Font::SetData(std::vector<std::uint8_t> bytes) {
  // The atlases go first because they hold bitmaps and scales of the old data; references from
  // Atlas or Glyph end here. If a check below fails, the font is left without data rather than
  // with its former glyphs.
  atlases_.clear();
  data_.reset();
  auto data = std::make_unique<Data>();
  data->bytes = std::move(bytes);
  const std::string name = SourceName();
  // The rasteriser trusts every offset in the file: nothing reaches it unchecked. Glyph outlines
  // are checked as glyphs are baked.
  std::string failure;
  if (!data->check.CheckTables(data->bytes, failure)) {
    Log::Error("Font::SetData(): " + name + " is not a TrueType font the game can use: " + failure);
    return false;
  }
  if (!stbtt_InitFont(&data->info, data->bytes.data(), 0)) {
    Log::Error("Font::SetData(): " + name + " is not a TrueType font");
    return false;
  }
  stbtt_GetFontVMetrics(&data->info, &data->ascent, &data->descent, &data->lineGap);
  // Only the pointer moves, so the addresses that info holds remain valid.
  data_ = std::move(data);
  return true;
}

bool Font::IsValid() const { return data_ != nullptr; }

float Font::Ascent(float size) const { return data_ ? data_->ascent * data_->ScaleFor(size) : 0.0f; }

float Font::Descent(float size) const { return data_ ? -data_->descent * data_->ScaleFor(size) : 0.0f; }

float Font::LineHeight(float size) const {
  // descent is negative, so subtracting it adds the depth below the baseline.
  return data_ ? (data_->ascent - data_->descent + data_->lineGap) * data_->ScaleFor(size) : 0.0f;
}

float Font::Advance(char32_t codePoint, float size) const {
  if (!data_) return 0.0f;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&data_->info, static_cast<int>(codePoint), &advance, &bearing);
  return advance * data_->ScaleFor(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  if (!data_) return 0.0f;
  return stbtt_GetCodepointKernAdvance(&data_->info, static_cast<int>(left), static_cast<int>(right)) *
         data_->ScaleFor(size);
}

float Font::LineWidth(std::u32string_view line, float size) const {
  float width = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    width += Advance(line[i], size);
    // Kerning applies between neighbours only: three characters add three advances and two
    // kernings, and an empty line measures 0.
    if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1], size);
  }
  return width;
}

GlyphAtlas& Font::Atlas(int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  // operator[] leaves a null entry for a new size, filled just below. The atlases are held by
  // pointer, so adding sizes does not move those already handed out.
  std::unique_ptr<GlyphAtlas>& atlas = atlases_[pixelSize];
  if (!atlas) {
    atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize_ = pixelSize;
    atlas->font_ = this;
    if (data_) atlas->scale_ = data_->ScaleFor(static_cast<float>(pixelSize));
  }
  return *atlas;
}

}  // namespace engine
