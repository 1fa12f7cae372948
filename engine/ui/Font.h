// Font: a TrueType font file as a data asset, with its glyphs rasterised per pixel size.
//
//   {"type": "Font", "file": "fonts/DejaVuSans.ttf"}
// A size is the font's full height (ascender to descender) in the units asked for. Metrics
// (advances, kerning, ascent, line height) are exact for any size; glyph coverage bitmaps are
// baked once per whole pixel size into a glyph atlas that is kept for the font's lifetime, so
// text drawn at the size it is baked for lands on whole pixels. Code points the font lacks draw
// its missing-glyph box. A font whose file is missing or not a font has no glyphs, measures 0 and
// draws nothing (with an error when it loads). The file's tables are checked when it loads, and
// each glyph's outline the first time it is baked: a glyph whose outline is damaged draws empty,
// with one error naming the file and the glyph, while the font's other glyphs draw as usual.
// Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

class Font;

/// One glyph's coverage bitmap at one pixel size: rows from the TOP, one byte (0..255) per pixel,
/// placed `offset` pixels from the pen position on the baseline (x right, y DOWN to the top row).
struct BakedGlyph {
  int width = 0;
  int height = 0;
  glm::ivec2 offset{0};
  std::vector<std::uint8_t> coverage;
  std::uint8_t At(int x, int yFromTop) const {
    return coverage[static_cast<std::size_t>(yFromTop * width + x)];
  }
};

/// The glyphs of one font at one pixel size, baked on first use.
class GlyphAtlas {
 public:
  int PixelSize() const { return pixelSize_; }
  /// The baked glyph of a code point (the missing-glyph box for code points the font lacks).
  const BakedGlyph& Glyph(char32_t codePoint);
  std::size_t GlyphCount() const { return glyphs_.size(); }

 private:
  friend class Font;
  Font* font_ = nullptr;  // the font that owns this atlas
  int pixelSize_ = 0;
  float scale_ = 0.0f;
  std::unordered_map<char32_t, BakedGlyph> glyphs_;
};

class Font : public DataAsset {
  M3D_TYPE(Font, DataAsset)

 public:
  static void Describe(TypeBuilder<Font>& type);
  Font();
  ~Font() override;

  std::string file;  // TTF file, relative to the assets folder

  /// Reads `file` through the current asset cache.
  void OnLoad() override;
  /// Uses font file bytes given in code; false (with an error) when they are not a font.
  bool SetData(std::vector<std::uint8_t> bytes);
  bool IsValid() const;

  /// Height above the baseline of the tallest glyphs, for a font of `size`.
  float Ascent(float size) const;
  /// Depth below the baseline (a positive number), for `size`.
  float Descent(float size) const;
  /// Baseline to baseline, for `size` (ascent + descent + the font's line gap).
  float LineHeight(float size) const;
  /// How far the pen moves after a code point, for `size`.
  float Advance(char32_t codePoint, float size) const;
  /// The kerning adjustment between two code points (usually 0 or negative), for `size`.
  float Kerning(char32_t left, char32_t right, float size) const;
  /// Width of one line (no line breaks looked at), for `size`.
  float LineWidth(std::u32string_view line, float size) const;

  /// The glyph atlas for a whole pixel size (at least 1), made on first use.
  GlyphAtlas& Atlas(int pixelSize);

 private:
  friend class GlyphAtlas;
  /// The coverage bitmap of a code point at `scale`; empty when the font has no data or the glyph
  /// is damaged (logged once per glyph).
  BakedGlyph BakeGlyph(char32_t codePoint, int pixelSize, float scale);
  /// Logs, once per glyph, that a glyph is damaged and draws empty.
  void ReportDamagedGlyph(int glyph, char32_t codePoint, const std::string& what);
  /// The font file as its errors name it.
  std::string SourceName() const;

  struct Data;
  std::unique_ptr<Data> data_;
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace engine
