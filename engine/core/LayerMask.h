// A layer mask: a 32-bit set of layers (bit n stands for layer n), as ray casts and collision
// filters take it. Some tables hold a single layer number in this type instead; see the base
// library's Mask() extension.
#pragma once

#include <cstdint>

#include "engine/core/FieldTraits.h"

namespace engine {

struct LayerMask {
  std::int32_t value = 0;

  constexpr bool operator==(const LayerMask&) const = default;
  /// True when layer (0 to 31) is in the set.
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(value) >> layer) & 1u) != 0;
  }
};

/// In data a layer mask is its integer value: its 32 bits as a signed or an unsigned number
/// (-1 and 4294967295 both name every layer).
template <>
struct FieldTraits<LayerMask> {
  static void Read(const Json& j, LayerMask& v, ReadContext& c) {
    std::int64_t bits = 0;
    if (json::ReadInteger(j, bits, INT32_MIN, UINT32_MAX, {}, c)) {
      v.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
  }
  static void Write(Json& j, const LayerMask& v) { FieldTraits<std::int32_t>::Write(j, v.value); }
  static void Copy(const LayerMask& from, LayerMask& to, CopyContext&) { to = from; }
};

}  // namespace engine
