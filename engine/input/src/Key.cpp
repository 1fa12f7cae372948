/*
 * Gives keys their names from one table in the enum's order, which serves both KeyName() and the
 * list of names for Key.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

// In the enum's order: the table and the enum must change together (checked below).
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
};
// clang-format on
static_assert(kNames.back() == "RightAlt", "key names out of step with the Key enum");
// With the check above, this ties the last name to the last index, so a forgotten name fails to
// compile. Two names swapped in the middle would pass both.
static_assert(static_cast<int>(Key::RightAlt) == kKeyCount - 1, "Key::Count must follow the last key");

}  // namespace

// An invalid key gives an empty view. The views point at string literals and stay valid for the
// whole run.
std::string_view KeyName(Key key) {
  return IsValidKey(key) ? kNames[static_cast<int>(key)] : std::string_view();
}

std::vector<std::string_view> EnumNames<Key>::Names() { return {kNames.begin(), kNames.end()}; }

}  // namespace engine
