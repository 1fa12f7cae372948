// Layer masks from lists of layer numbers.
#pragma once

#include <cstdint>
#include <span>

namespace Tovik::Base::LayerMaskHelper {

/// The mask with bit n set for every n of `layers` from 0 to 31; other numbers are ignored.
/// (A list is always given: the span cannot be missing, so there is no argument error to raise.)
constexpr int GetMask(std::span<const int> layers) {
  std::uint32_t mask = 0;
  for (int layer : layers) {
    if (layer >= 0 && layer <= 31) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

/// Every layer but those of `layers`: the complement of GetMask(layers).
constexpr int GetMaskExcluding(std::span<const int> layers) { return ~GetMask(layers); }

}  // namespace Tovik::Base::LayerMaskHelper
