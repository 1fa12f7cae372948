// A finger on the screen as the touch package sees it in one frame: a touch, or the left mouse
// button acting as one.
//
// Touch rebuilds its list of fingers at every Input stage, so a Finger is a record valid for that
// frame only: to follow one finger across frames keep its `serial` and look it up again with
// Touch::FindFinger. A finger is listed from the frame it went down (wentDown) to the frame it
// went up (wentUp), both in one frame for a touch shorter than a frame. Its `index` is the input
// state's finger index (the lowest free one when it went down; a lone finger is 0). `age` is game
// time since it went down, so it stands still while the game is paused. A lift is a tap when the
// finger was down for at most TouchSettings::tapTime seconds and never got further than
// TouchSettings::tapMovement pixels from where it went down. A finger that went down on the user
// interface (a button, a panel: ScreenUi) belongs to the UI for its whole touch, wherever it moves
// later: it selects nothing and its taps reach no FingerTap. A finger whose touch was cancelled
// (Touch::CancelTouches, or the app losing the screen) stays listed until it goes up, but
// selects nothing more and its lift is no tap. Positions are pixels, origin at the bottom-left of
// the screen, y up.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/Ray.h"

namespace engine {

class Camera;

struct Finger {
  int index = 0;                  // the input state's index, unique among this frame's fingers
  std::int64_t id = 0;            // the device's id for the touch, or kMouseFingerId
  std::uint64_t serial = 0;       // numbers the touches of a world from 1; never reused
  bool fromMouse = false;         // the left mouse button acting as a finger
  glm::vec2 position{0.0f};       // where it is now, pixels
  glm::vec2 startPosition{0.0f};  // where it went down, pixels
  glm::vec2 delta{0.0f};          // how far it moved this frame, pixels
  float age = 0.0f;               // seconds of game time since it went down
  float travel = 0.0f;            // the farthest it has been from where it went down, pixels
  bool wentDown = false;          // it went down this frame
  bool wentUp = false;            // it went up this frame
  bool isTap = false;             // it went up this frame, quickly and without going far
  bool onUi = false;              // it went down on the user interface, which owns it
  bool cancelled = false;         // its touch was cancelled: it selects and taps nothing more

  /// The ray from the camera's near plane through the finger's position (world space, unit
  /// direction). Null means the current world's main camera; with no camera at all it logs an
  /// error and gives a ray of zero direction, which ray casts never hit with.
  Ray GetRay(const Camera* camera = nullptr) const;
};

}  // namespace engine
