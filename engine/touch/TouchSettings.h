// The settings of the touch package for a world: what counts as a tap.
//
// A data asset, so that one file ({"type": "TouchSettings", "tapTime": 0.25, "tapMovement": 25})
// can serve every scene: the scene's FingerSelector references it in its `settings` field and
// hands it to the world's Touch while it is enabled. Without one, Touch uses these defaults.
#pragma once

#include "engine/core/DataAsset.h"

namespace engine {

class TouchSettings final : public DataAsset {
  M3D_TYPE(TouchSettings, DataAsset)

 public:
  static void Describe(TypeBuilder<TouchSettings>& type);

  float tapTime = 0.25f;      // seconds: a longer press is no tap
  float tapMovement = 25.0f;  // pixels: a finger that got further from where it went down is no tap
};

}  // namespace engine
