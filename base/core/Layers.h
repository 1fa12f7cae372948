// The game's layer numbers. Each entry is of the engine's layer-mask type but holds a layer number,
// not a bit mask: turn it into a mask with LayerMaskExtensions::Mask (Layers::Item -> 1024).
#pragma once

#include "engine/core/LayerMask.h"

namespace Tovik::Base {

struct Layers {
  static constexpr engine::LayerMask Default{0};
  static constexpr engine::LayerMask TransparentFX{1};
  static constexpr engine::LayerMask Ignore_Raycast{2};
  static constexpr engine::LayerMask Water{4};
  static constexpr engine::LayerMask UI{5};
  static constexpr engine::LayerMask Item{10};
  static constexpr engine::LayerMask UiCoinCounter{30};
};

}  // namespace Tovik::Base
