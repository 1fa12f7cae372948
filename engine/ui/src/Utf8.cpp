/*
 * Decodes UTF-8 into code points, putting a replacement character in place of malformed input
 * instead of failing.
 */
#include "engine/ui/Utf8.h"

#include <cstdint>

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each code point uses up at least one byte, so the byte count is always enough room.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int length = 0;
    char32_t cp = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, lowest = 0x10000;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    bool ok = i + length <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      // The euro sign E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong forms such as C0 80, whose value 0 is below 0x80.
    ok = ok && cp >= lowest && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!ok) {
      out.push_back(kReplacementCharacter);
      // Skips just the lead byte, so a valid character inside the broken sequence is still found.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

}  // namespace engine
