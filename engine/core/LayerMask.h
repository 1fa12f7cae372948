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

/// In data a layer mask is its integer value.
template <>
struct FieldTraits<LayerMask> {
  static void Read(const Json& j, LayerMask& v, ReadContext& c) { FieldTraits<std::int32_t>::Read(j, v.value, c); }
  static void Write(Json& j, const LayerMask& v) { FieldTraits<std::int32_t>::Write(j, v.value); }
  static void Copy(const LayerMask& from, LayerMask& to, CopyContext&) { to = from; }
};

}  // namespace engine
