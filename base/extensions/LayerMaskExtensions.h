// Helpers on layer masks.
#pragma once

#include "engine/core/LayerMask.h"

namespace Tovik::Base::LayerMaskExtensions {

/// Reads the mask's value as a layer number n and returns the mask of that one layer, 1 << n
/// (n taken modulo 32).
constexpr int Mask(engine::LayerMask layerNumber) {
  return static_cast<int>(1u << (static_cast<unsigned>(layerNumber.value) & 31u));
}

}  // namespace Tovik::Base::LayerMaskExtensions
