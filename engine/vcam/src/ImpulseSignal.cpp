/*
 * Computes an impulse's signal over time: half a sine wave for Bump, a linearly fading sine for
 * Rumble.
 */
#include "engine/vcam/ImpulseSignal.h"

#include <cmath>
#include <numbers>

namespace engine {

float EvaluateImpulse(ImpulseShape shape, float frequency, float duration, float time) {
  // Rejecting a zero duration also protects the divisions below.
  if (duration <= 0.0f || time <= 0.0f || time >= duration) return 0.0f;
  const float pi = std::numbers::pi_v<float>;
  switch (shape) {
    case ImpulseShape::Bump:
      return std::sin(pi * time / duration);
    case ImpulseShape::Rumble:
      return std::sin(2.0f * pi * frequency * time) * (1.0f - time / duration);
  }
  return 0.0f;
}

}  // namespace engine
