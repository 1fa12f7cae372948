// The world's active impulses: what sources have fired and listeners read.
//
// An impulse starts at the game time it is fired and is over after its duration. At a point p and
// time t it moves a listener by velocity x amplitude x signal(t - start) x fall-off, where the
// fall-off is 1 - distance(p, origin) / reach, down to 0 at the reach (a reach of 0 or less reaches
// everywhere undiminished). Impulses add up. Ended impulses are dropped when the channel is read.
// One per world (world.Service<ImpulseChannel>()). Main thread only.
#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/vcam/ImpulseSignal.h"

namespace engine {

struct Impulse {
  glm::vec3 origin{0.0f};    // world position where it was fired
  glm::vec3 velocity{0.0f};  // direction and strength of the push (length 1: amplitude as is)
  ImpulseShape shape = ImpulseShape::Bump;
  float amplitude = 0.0f;  // metres
  float frequency = 0.0f;  // hertz
  float duration = 0.0f;   // seconds
  float reach = 0.0f;      // metres; 0 or less: no fall-off
  double startTime = 0.0;  // game time it was fired at
};

class ImpulseChannel : public WorldService {
 public:
  explicit ImpulseChannel(World& world) : world_(world) {}

  /// Adds an impulse; it starts now (the world's game time) whatever startTime it holds.
  void Fire(Impulse impulse);
  /// The summed offset of the impulses active now at `position`, in metres.
  glm::vec3 OffsetAt(glm::vec3 position);
  /// How many impulses are still running now.
  std::size_t ActiveCount();

 private:
  void DropEnded(double now);

  World& world_;
  std::vector<Impulse> impulses_;
};

}  // namespace engine
