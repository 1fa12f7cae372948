// DisplayPlaces: where finished items stand, so that no two ever share a spot.
//
// A finished item is shown spinning at the display spot, in the middle of the player's view. The
// level sends it on to the shelf when the level goes on (a row of small places along the top of
// the view, one per finished item in the order they were finished, wrapping to a new row nearer
// the camera after kShelfRowLength), and the merge sequence clears the display spot the same way
// before it shows the next finished item. World units, level space (the level sits at the origin).
#pragma once

#include <glm/vec3.hpp>

namespace DisplayPlaces {

/// Where a fresh finished item is shown.
inline constexpr glm::vec3 kDisplaySpot{0.0f, 2.5f, -1.85f};
/// The first place on the shelf.
inline constexpr glm::vec3 kShelfStart{-2.42f, 2.52f, 2.21f};
/// From one shelf place to the next, and from one row to the next.
inline constexpr glm::vec3 kShelfStep{0.62f, 0.0f, 0.0f};
inline constexpr glm::vec3 kShelfRowStep{0.0f, 0.0f, -0.55f};
inline constexpr int kShelfRowLength = 8;
/// The uniform scale of an item on the shelf, and how long it takes to get there.
inline constexpr float kShelfScale = 0.2f;
inline constexpr float kShelfSeconds = 0.2f;

/// The shelf place of the finished item with this display order (0 for the first; below 0 as 0).
constexpr glm::vec3 ShelfPlace(int order) {
  const int index = order < 0 ? 0 : order;
  return kShelfStart + kShelfStep * static_cast<float>(index % kShelfRowLength) +
         kShelfRowStep * static_cast<float>(index / kShelfRowLength);
}

}  // namespace DisplayPlaces
