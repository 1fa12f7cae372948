// The keyboard keys the engine knows, by what is printed on them (not by their place on the board).
//
// Data files name keys by these names ("F8", "Space", "Digit1", "LeftShift"), through
// EnumNames<Key>; the values run from 0 (None) to Count - 1 without gaps, so a key is also an
// index. Key::Count is not a key.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

// One line per kind of key, which the formatter would spread one value a line.
// clang-format off
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Count
};
// clang-format on

/// The number of keys, None included.
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// The key's name as data files write it ("F8"); empty for values outside the enum.
std::string_view KeyName(Key key);

/// True for None and every real key; false for Count and values outside the enum.
inline bool IsValidKey(Key key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCount; }

template <>
struct EnumNames<Key> {
  /// Every key's name, in value order (None first, Count left out).
  static std::vector<std::string_view> Names();
};

}  // namespace engine
