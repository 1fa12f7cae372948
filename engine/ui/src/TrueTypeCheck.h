// A check of a TrueType font file's structure before the rasteriser sees it.
//
// The rasteriser (stb_truetype) trusts every offset and count in the file; a truncated or damaged
// font makes it read outside the bytes. CheckTrueType walks exactly the structures it reads, with
// every read bounds-checked: the table directory; the head, hhea, maxp, hmtx, loca, glyf and cmap
// tables; every cmap subtable the rasteriser may pick, and every glyph index it maps to; every
// glyph's outline data and the components of composite glyphs (no cycles, bounded depth); the
// kern table and the pair-adjustment lookups of GPOS. Font collections and CFF outlines are
// refused (the game's fonts are plain TrueType). Pure function; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// True when the rasteriser can use `bytes` without reading outside them; otherwise false with
/// what is wrong and where (a table name and a byte offset) in `failure`.
bool CheckTrueType(std::span<const std::uint8_t> bytes, std::string& failure);

}  // namespace engine
