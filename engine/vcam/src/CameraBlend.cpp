/*
 * Turns a blend's elapsed time into an eased fraction, answering 1 for durations of 0 or less
 * before any division.
 */
#include "engine/vcam/CameraBlend.h"

namespace engine {

float CameraBlend::EasedFraction() const {
  if (duration <= 0.0f || Finished()) return 1.0f;
  return Evaluate(ease, elapsed / duration);
}

}  // namespace engine
