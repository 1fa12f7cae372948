// One thing that happened to the player's devices: a key, the mouse, the wheel, a finger, or the
// window losing focus.
//
// Sources (the platform's event pump, a script) make events and push them to the InputState,
// which applies them in order at the start of the next frame. Positions are pixels with the origin
// at the bottom-left corner of the screen, y up; a source converts from its device's own units.
// Mouse buttons are numbered 0 (left), 1 (right), 2 (middle), 3 and 4 (side buttons). Touch
// fingers are told apart by their id, which a device keeps for as long as the finger is down.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace engine {

/// Mouse button numbers.
namespace MouseButton {
inline constexpr int Left = 0;
inline constexpr int Right = 1;
inline constexpr int Middle = 2;
/// The number of buttons tracked (0 to 4).
inline constexpr int Count = 5;
}  // namespace MouseButton

enum class InputEventKind {
  KeyDown,
  KeyUp,
  MouseMove,
  MouseDown,
  MouseUp,
  Wheel,
  FingerDown,
  FingerMove,
  FingerUp,
  FocusLost,     // the window lost focus or the app went away: everything held is let go
  FingerCancel,  // the system took a touch away (it did not leave the screen there)
};

struct InputEvent {
  InputEventKind kind = InputEventKind::FocusLost;
  Key key = Key::None;        // KeyDown, KeyUp
  int button = 0;             // MouseDown, MouseUp
  std::int64_t fingerId = 0;  // FingerDown, FingerMove, FingerUp, FingerCancel
  glm::vec2 position{0.0f};   // mouse and finger events, pixels
  float wheel = 0.0f;         // Wheel: steps, positive away from the player

  /// A key went down.
  static InputEvent KeyDown(Key key);
  /// A key went up.
  static InputEvent KeyUp(Key key);
  /// The mouse moved to a position.
  static InputEvent MouseMove(glm::vec2 position);
  /// A mouse button went down at a position.
  static InputEvent MouseDown(int button, glm::vec2 position);
  /// A mouse button went up at a position.
  static InputEvent MouseUp(int button, glm::vec2 position);
  /// The wheel turned by some steps (fractions from smooth wheels and touch pads).
  static InputEvent Wheel(float steps);
  /// A finger touched the screen.
  static InputEvent FingerDown(std::int64_t id, glm::vec2 position);
  /// A finger that is down moved.
  static InputEvent FingerMove(std::int64_t id, glm::vec2 position);
  /// A finger left the screen.
  static InputEvent FingerUp(std::int64_t id, glm::vec2 position);
  /// The window lost focus (or the app was sent to the background).
  static InputEvent FocusLost();
  /// The system took a touch away (the browser's touchcancel): the finger goes up, cancelled.
  static InputEvent FingerCancel(std::int64_t id, glm::vec2 position);
};

}  // namespace engine
