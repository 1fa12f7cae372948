// UTF-8 decoding for texts: bytes to code points. A malformed or cut sequence (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF) becomes one U+FFFD
// and decoding goes on at the next byte.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// The code points of a UTF-8 text.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
