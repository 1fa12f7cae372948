// A check of a TrueType font file's structure before the rasteriser sees it.
//
// The rasteriser (stb_truetype) trusts every offset and count in the file; a truncated or damaged
// font makes it read outside the bytes. TrueTypeCheck walks exactly the structures it reads, with
// every read bounds-checked, in two steps:
// - CheckTables, when the font loads: the table directory; the head, hhea, maxp, hmtx and loca
//   tables (every glyph's data lies inside glyf); every cmap subtable the rasteriser may pick, and
//   every glyph index it maps to; the kern table and the pair-adjustment lookups of GPOS. Font
//   collections and CFF outlines are refused (the game's fonts are plain TrueType). What these
//   cover is read for any text, so a font that fails here is not used at all.
// - CheckGlyph, the first time a glyph is drawn: its box and outline data, and the components of a
//   composite glyph (placed by offsets, as the rasteriser needs; no cycles; nested at most 16
//   deep). A game draws a few dozen of a font's thousands of glyphs, so each outline is walked
//   only when needed, once; its verdict is kept. A glyph that fails is damaged on its own: the
//   font's other glyphs stay usable.
// The checked bytes must outlive the check, unchanged. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class TrueTypeCheck {
 public:
  TrueTypeCheck();
  ~TrueTypeCheck();
  TrueTypeCheck(const TrueTypeCheck&) = delete;
  TrueTypeCheck& operator=(const TrueTypeCheck&) = delete;

  /// True when the rasteriser can use `bytes` for metrics, kerning and character lookups without
  /// reading outside them; otherwise false with what is wrong and where (a table name and a byte
  /// offset) in `failure`. Call once, before CheckGlyph.
  bool CheckTables(std::span<const std::uint8_t> bytes, std::string& failure);

  /// True when the rasteriser can read glyph `glyph`'s box and outline (components included)
  /// without reading outside the file; otherwise false with what is wrong and where in `failure`,
  /// on every call for that glyph. A glyph index the font does not have is true: the rasteriser
  /// reads nothing for it. Only after CheckTables succeeded.
  bool CheckGlyph(std::uint32_t glyph, std::string& failure);

  /// The number of glyphs in the font (0 before CheckTables succeeded).
  std::uint32_t GlyphCount() const;

 private:
  class Checker;
  std::unique_ptr<Checker> checker_;
};

}  // namespace engine
