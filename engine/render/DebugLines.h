// Debug lines: coloured line segments in world space that the renderer draws after everything else
// in every camera, kept for a time of the world's game time.
//
// DrawLine(start, end, colour, duration, depthTest) acts on the current world. A line of duration
// 0 lives for the frame in which it was drawn (drawn before that frame's render stage, it shows in
// it); a longer one lives while less than `duration` seconds of game time have passed since it was
// drawn. depthTest false draws it over everything. Lines() gives the live lines for tests and the
// renderer. Works the same on the null renderer. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct DebugLine {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  glm::vec4 color{1.0f};
  bool depthTest = true;
  double expiresAt = 0.0;   // game time
  std::uint64_t frame = 0;  // the frame it was drawn in
};

class DebugLines : public WorldService {
 public:
  explicit DebugLines(World& world) : world_(world) {}

  /// Adds a line; negative durations count as 0.
  void Add(glm::vec3 start, glm::vec3 end, glm::vec4 color, float duration, bool depthTest);
  /// The lines alive now (older ones are dropped).
  const std::vector<DebugLine>& Lines();
  void Clear() { lines_.clear(); }

 private:
  void Prune();

  World& world_;
  std::vector<DebugLine> lines_;
};

/// Draws a line in the current world for `duration` seconds of game time (0: this frame only).
void DrawLine(glm::vec3 start, glm::vec3 end, glm::vec4 color = glm::vec4(1.0f), float duration = 0.0f,
              bool depthTest = true);

}  // namespace engine
