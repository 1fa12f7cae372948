// A check of an Ogg file's pages before the Vorbis decoder reads them.
//
// The decoder (stb_vorbis) trusts what it reads and can be made to free or write memory that is
// not its own by damaged data. Every Ogg page carries a checksum of its bytes; CheckOggPages asks
// that the file be whole pages from its first byte to its last, each with the capture pattern,
// version 0, a segment table and body inside the file, and a checksum that matches, all of one
// logical stream that begins on the first page. Damage anywhere (a flipped bit, a cut, inserted
// bytes) then stops the file before the decoder sees it. Pure function; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// True when `bytes` are whole, undamaged Ogg pages of one stream; otherwise false with what is
/// wrong and at which byte in `failure`.
bool CheckOggPages(std::span<const std::uint8_t> bytes, std::string& failure);

}  // namespace engine
