/*
 * Walks the file page by page, using each page's own segment table to find where the next one must
 * start. Every length is compared with the bytes left before anything behind it is read, and the
 * first broken rule ends the walk with a message. The file passes only when the last page ends
 * exactly at the last byte.
 */
#include "engine/audio/src/OggCheck.h"

#include <array>

namespace engine {
namespace {

// The Ogg checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting at 0.
const std::array<std::uint32_t, 256>& CrcTable() {
  // Built once on first use; the language makes initialising a local static thread-safe.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

// Reads four bytes lowest first, the order Ogg stores its numbers in, whatever the machine's own
// order or the pointer's alignment.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

}  // namespace

bool CheckOggPages(std::span<const std::uint8_t> bytes, std::string& failure) {
  constexpr std::size_t kHeader = 27;
  const auto& table = CrcTable();
  std::size_t at = 0;
  std::uint32_t serial = 0;
  for (int page = 0; at < bytes.size(); ++page) {
    const std::string where = "the page at byte " + std::to_string(at);
    const std::uint8_t* p = bytes.data() + at;
    const std::size_t left = bytes.size() - at;
    if (left < 4 || p[0] != 'O' || p[1] != 'g' || p[2] != 'g' || p[3] != 'S') {
      failure = page == 0 ? "not an Ogg file (no page at byte 0)"
                          : "not a whole Ogg Vorbis stream: no page at byte " + std::to_string(at);
      return false;
    }
    // The order of the tests matters: p[26], the number of segments, may be read only once the
    // fixed 27-byte header is known to fit.
    if (left < kHeader || left < kHeader + p[26]) {
      failure = "not a whole Ogg Vorbis stream: " + where + " is cut short";
      return false;
    }
    if (p[4] != 0) {
      failure = where + " is of Ogg version " + std::to_string(p[4]) + ", not 0";
      return false;
    }
    std::size_t body = 0;
    // Each table entry is the length of one segment. With 2 segments of 255 and 10 bytes the body
    // is 265 and the page 27 + 2 + 265 = 294 bytes.
    for (std::size_t s = 0; s < p[26]; ++s) body += p[kHeader + s];
    const std::size_t size = kHeader + p[26] + body;
    if (left < size) {
      failure = "not a whole Ogg Vorbis stream: " + where + " is cut short";
      return false;
    }
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint8_t b = (i >= 22 && i < 26) ? 0 : p[i];  // the checksum's own bytes count as 0
      crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    }
    if (crc != U32(p + 22)) {
      failure = where + " is damaged (its checksum does not match)";
      return false;
    }
    // This flag marks the first page of a logical stream. It must be set on page 0 and on no later
    // page, which together with the serial number rules out chained and interleaved streams.
    const bool first = (p[5] & 0x02) != 0;
    if (page == 0) {
      if (!first) {
        failure = "the first page does not begin a stream";
        return false;
      }
      serial = U32(p + 14);
    } else if (first || U32(p + 14) != serial) {
      failure = where + " belongs to another stream; a clip is one stream";
      return false;
    }
    // A page is at least 27 bytes, so each round moves forward and the loop ends.
    at += size;
  }
  if (bytes.empty()) failure = "the file is empty";
  return !bytes.empty();
}

}  // namespace engine
