// A finger on the screen as one frame sees it: a touch, or the left mouse button acting as one.
//
// The input state lists the fingers of the frame in the order they went down. A finger is listed
// from the frame it went down (downThisFrame) to the frame it went up (upThisFrame) and is gone in
// the frame after; a touch that goes down and up within one frame is listed once with both flags.
// Its index is the lowest index not used by another listed finger when it went down, so a lone
// finger always has index 0 and indices come back once their finger is gone. The mouse acts as a
// finger (fromMouse, id kMouseFingerId) from a press of the left button made while no touch is
// down, until that button goes up. A finger let go because the window lost focus (or the app went
// to the background), or taken away by the system (InputEvent::FingerCancel), goes up with
// `cancelled` set: it did not really leave the screen there, so it is no tap. Positions are pixels,
// origin bottom-left.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

/// The id of the finger that the left mouse button makes.
inline constexpr std::int64_t kMouseFingerId = -1;

struct InputFinger {
  std::int64_t id = 0;            // the device's id for the touch, or kMouseFingerId
  int index = 0;                  // lowest free index when it went down
  glm::vec2 position{0.0f};       // where it is now
  glm::vec2 delta{0.0f};          // how far it moved this frame
  glm::vec2 startPosition{0.0f};  // where it went down
  bool downThisFrame = false;
  bool upThisFrame = false;
  bool fromMouse = false;
  bool cancelled = false;  // went up because focus was lost or the system took it, not by a lift
};

}  // namespace engine
