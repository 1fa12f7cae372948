/*
 * Holds the impulses fired in a world and sums their offsets at a point on request. Ended ones are
 * dropped when an offset or a count is asked for.
 */
#include "engine/vcam/ImpulseChannel.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

void ImpulseChannel::Fire(Impulse impulse) {
  // Overwrites the start time the caller passed in.
  impulse.startTime = world_.GetClock().GameTime();
  impulses_.push_back(impulse);
}

void ImpulseChannel::DropEnded(double now) {
  std::erase_if(impulses_, [now](const Impulse& i) { return now - i.startTime >= i.duration; });
}

glm::vec3 ImpulseChannel::OffsetAt(glm::vec3 position) {
  const double now = world_.GetClock().GameTime();
  DropEnded(now);
  glm::vec3 offset{0.0f};
  for (const Impulse& i : impulses_) {
    float falloff = 1.0f;
    // With a reach of 10, a point 4 away gets 0.6 of the impulse; a reach of 0 means no falloff.
    if (i.reach > 0.0f) falloff = std::max(0.0f, 1.0f - glm::distance(position, i.origin) / i.reach);
    const float signal =
        EvaluateImpulse(i.shape, i.frequency, i.duration, static_cast<float>(now - i.startTime));
    offset += i.velocity * (i.amplitude * signal * falloff);
  }
  return offset;
}

std::size_t ImpulseChannel::ActiveCount() {
  DropEnded(world_.GetClock().GameTime());
  return impulses_.size();
}

}  // namespace engine
