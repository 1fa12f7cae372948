// The game's font file as bytes that tests read and damage in place: where its tables and glyphs
// lie, which glyph a character maps to, and big-endian writes. It trusts the file (the shipped
// font), so it is for tests only.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/TestEngine.h"

namespace engine {

class TrueTypeTestFont {
 public:
  explicit TrueTypeTestFont(const char* path = "fonts/DejaVuSans.ttf") {
    std::ifstream in(TestEngine::DefaultAssetsRoot() / path, std::ios::binary);
    bytes = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::vector<std::uint8_t> bytes;

  std::uint32_t U16(std::size_t at) const { return (bytes.at(at) << 8) | bytes.at(at + 1); }
  std::uint32_t U32(std::size_t at) const { return (U16(at) << 16) | U16(at + 2); }
  void SetU16(std::size_t at, std::uint32_t value) {
    bytes.at(at) = static_cast<std::uint8_t>(value >> 8);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value);
  }

  /// The byte offset of a table in the file.
  std::size_t Table(const char* tag) const {
    for (std::size_t i = 0; i < U16(4); ++i) {
      const std::size_t record = 12 + 16 * i;
      if (std::memcmp(bytes.data() + record, tag, 4) == 0) return U32(record + 8);
    }
    throw std::runtime_error(std::string("no table ") + tag);
  }
  std::uint32_t GlyphCount() const { return U16(Table("maxp") + 4); }

  /// Where a glyph's data starts in the file, and how long it is.
  std::size_t GlyphAt(std::uint32_t glyph) const { return Table("glyf") + Location(glyph); }
  std::size_t GlyphLength(std::uint32_t glyph) const { return Location(glyph + 1) - Location(glyph); }
  bool IsComposite(std::uint32_t glyph) const {
    return GlyphLength(glyph) > 0 && (U16(GlyphAt(glyph)) & 0x8000) != 0;
  }

  /// Where the flags byte of a simple glyph's point lies in the file (one byte may serve a run).
  std::size_t FlagsOf(std::uint32_t glyph, std::uint32_t point) const {
    const std::size_t at = GlyphAt(glyph);
    const std::size_t contours = U16(at);
    std::size_t flags = at + 10 + 2 * contours + 2 + U16(at + 10 + 2 * contours);
    for (std::uint32_t p = 0;; ++flags) {
      const std::uint32_t run = 1 + ((bytes.at(flags) & 8) ? bytes.at(flags + 1) : 0);
      if (point < p + run) return flags;
      p += run;
      if (bytes.at(flags) & 8) ++flags;
    }
  }

  /// The glyph of a character in the Unicode BMP map (format 4), 0 when it has none.
  std::uint32_t GlyphOf(char32_t c) const {
    const std::size_t cmap = Table("cmap");
    for (std::size_t i = 0; i < U16(cmap + 2); ++i) {
      const std::size_t record = cmap + 4 + 8 * i;
      if (U16(record) != 3 || U16(record + 2) != 1) continue;
      const std::size_t map = cmap + U32(record + 4);
      const std::size_t segments = U16(map + 6) / 2;
      for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t end = U16(map + 14 + 2 * s);
        const std::uint32_t start = U16(map + 16 + 2 * segments + 2 * s);
        if (c < start || c > end) continue;
        const std::uint32_t delta = U16(map + 16 + 4 * segments + 2 * s);
        const std::size_t rangeAt = map + 16 + 6 * segments + 2 * s;
        if (U16(rangeAt) == 0) return (c + delta) & 0xFFFF;
        const std::uint32_t glyph = U16(rangeAt + U16(rangeAt) + 2 * (c - start));
        return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
      }
    }
    return 0;
  }

 private:
  std::size_t Location(std::uint32_t glyph) const {
    const std::size_t loca = Table("loca");
    return U16(Table("head") + 50) == 0 ? 2 * U16(loca + 2 * glyph) : U32(loca + 4 * glyph);
  }
};

}  // namespace engine
