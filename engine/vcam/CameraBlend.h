// A blend in progress on a camera brain: the pose the brain showed when the live camera changed,
// and how far the way to the new live camera it has come.
//
// The blend always runs towards the brain's live camera, so it follows that camera if it moves
// meanwhile. Its fraction is elapsed / duration, shaped by the ease; at a fraction of 1 the blend is
// over and the brain shows the live camera as it is. Times are seconds of game time.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraPose.h"

namespace engine {

struct CameraBlend {
  CameraPose from;
  float duration = 0.0f;
  float elapsed = 0.0f;
  Ease ease = Ease::InOutSine;

  /// The eased share of the way covered so far (1 once elapsed reaches the duration).
  float EasedFraction() const;
  /// Over once elapsed reaches the duration; a tenth of a millisecond short counts, so that frame
  /// deltas summed in floats end the blend on the frame that completes its time.
  bool Finished() const { return elapsed >= duration - kTimeTolerance; }

  static constexpr float kTimeTolerance = 1e-4f;
};

// The brain's ease is a data field; files name eases in lower camel case ("inOutSine").
template <>
struct EnumNames<Ease> {
  static std::vector<std::string_view> Names() {
    return {"linear",    "inSine",     "outSine",    "inOutSine", "inQuad",    "outQuad",    "inOutQuad",
            "inCubic",   "outCubic",   "inOutCubic", "inQuart",   "outQuart",  "inOutQuart", "inQuint",
            "outQuint",  "inOutQuint", "inExpo",     "outExpo",   "inOutExpo", "inCirc",     "outCirc",
            "inOutCirc", "inBack",     "outBack",    "inOutBack", "inElastic", "outElastic", "inOutElastic",
            "inBounce",  "outBounce",  "inOutBounce"};
  }
};

}  // namespace engine
