#include "base/trail/Follow.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Log.h"

namespace Tovik::Base {

void Follow::SetCapacity(int capacity) {
  if (capacity < 1 || capacity > kRingSlots) {
    engine::Log::Error("Follow::SetCapacity(): " + std::to_string(capacity) + " is outside [1, " +
                       std::to_string(kRingSlots) + "]");
    return;
  }
  capacity_ = capacity;
}

void Follow::Reset() {
  index_ = -1;
  filled_ = false;
}

void Follow::AddPosition(glm::vec3 position) {
  const float step = index_ < 0 ? 0.0f : glm::distance(ringPoints_[index_].Position, position);
  const int slot = (index_ + 1) % capacity_;
  if (slot < index_) filled_ = true;
  ringPoints_[slot] = {position, step + GetLength()};
  index_ = slot;
}

float Follow::GetLength() const { return index_ < 0 ? 0.0f : ringPoints_[index_].DistanceFromStart; }

int Follow::Count() const {
  if (index_ < 0) return 0;
  return filled_ ? capacity_ : index_ + 1;
}

glm::vec3 Follow::GetPositionFromEnd(float distance) const {
  if (index_ < 0) {
    engine::Log::Error("Follow::GetPositionFromEnd(): the trail is empty");
    return glm::vec3(0.0f);
  }
  // Written so that a NaN distance gives 0 rather than NaN.
  const float wanted = GetLength() - distance;
  const float t = wanted > 0.0f ? wanted : 0.0f;
  const int oldest = filled_ ? (index_ + 1) % capacity_ : 0;

  int cur = index_;
  int later = index_;
  while (later != oldest && ringPoints_[cur].DistanceFromStart > t) {
    later = cur;
    cur = cur == 0 ? capacity_ - 1 : cur - 1;
  }
  if (cur == later) return ringPoints_[index_].Position;

  const FollowPoint& from = ringPoints_[cur];
  const FollowPoint& to = ringPoints_[later];
  // Past the oldest point of a wrapped ring, `from` is the newest point and the span is negative;
  // the clamp then lands on the oldest point.
  const float f =
      std::clamp((t - from.DistanceFromStart) / (to.DistanceFromStart - from.DistanceFromStart), 0.0f, 1.0f);
  return from.Position + (to.Position - from.Position) * f;
}

}  // namespace Tovik::Base
