/*
 * Keeps a world's timed debug lines: Add stamps each with an expiry and the current frame, and
 * both Add and Lines drop dead ones first, so no separate tick is needed. DrawLine does nothing
 * without a current world.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>

namespace engine {

void DebugLines::Add(glm::vec3 start, glm::vec3 end, glm::vec4 color, float duration, bool depthTest) {
  Prune();
  const Clock& clock = world_.GetClock();
  lines_.push_back(
      {start, end, color, depthTest, clock.GameTime() + std::max(0.0f, duration), clock.FrameCount()});
}

const std::vector<DebugLine>& DebugLines::Lines() {
  Prune();
  return lines_;
}

void DebugLines::Prune() {
  const Clock& clock = world_.GetClock();
  const double now = clock.GameTime();
  const std::uint64_t frame = clock.FrameCount();
  // A line of duration 0 expires at once, so the frame test keeps it for the frame that added it;
  // after that the expiry alone decides.
  std::erase_if(lines_, [&](const DebugLine& line) { return line.frame != frame && line.expiresAt <= now; });
}

void DrawLine(glm::vec3 start, glm::vec3 end, glm::vec4 color, float duration, bool depthTest) {
  if (World* world = World::Current())
    world->Service<DebugLines>().Add(start, end, color, duration, depthTest);
}

}  // namespace engine
