// A position trail: the recent path of something that moves, and where it was a given path
// distance behind its latest position, so that a follower can trail a leader along the same path.
//
// The mover calls AddPosition with its current position (once per frame or per physics step, for
// example). The trail keeps the last Capacity() points (1000) in a ring, each with its path length
// from the first point since the last Reset(), summed over the straight segments between points;
// older points are overwritten, but GetLength() still counts the whole path. GetPositionFromEnd
// interpolates linearly between recorded points and never goes further back than the oldest point
// still stored. Capacity can be lowered to any value from 1 to 1000, since the ring keeps its 1000
// slots; change it while the trail is empty, as the stored points keep the slots they were given.
// Main thread only.
#pragma once

#include <array>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Tovik::Base {

class Follow : public engine::Component {
  M3D_TYPE(Follow, engine::Component)

 public:
  /// The number of slots in the ring, and the most Capacity may be set to.
  static constexpr int kRingSlots = 1000;

  /// The number of slots in use (1000 unless changed).
  int Capacity() const { return capacity_; }
  /// Sets the number of slots in use; a value outside [1, 1000] is refused with an error.
  void SetCapacity(int capacity);

  /// Empties the trail; the next point starts again at path length 0.
  void Reset();
  /// Appends a point at `position`, its path length grown by the distance from the newest point.
  void AddPosition(glm::vec3 position);
  /// The whole path length since the last reset, in metres (0 for an empty trail).
  float GetLength() const;
  /// The point `distance` metres of path behind the newest point, interpolated between recorded
  /// points and no older than the oldest stored one; `distance` <= 0 gives the newest point. An
  /// empty trail has no point to give: logs an error and returns the zero vector.
  glm::vec3 GetPositionFromEnd(float distance) const;

  /// How many points the trail holds now (at most Capacity()).
  int Count() const;

 private:
  struct FollowPoint {
    glm::vec3 Position{0.0f};
    float DistanceFromStart = 0.0f;
  };

  int capacity_ = kRingSlots;
  std::array<FollowPoint, kRingSlots> ringPoints_{};
  int index_ = -1;       // the slot of the newest point; -1 when the trail is empty
  bool filled_ = false;  // the ring has wrapped, so every slot in use holds a point
};

}  // namespace Tovik::Base
