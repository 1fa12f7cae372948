/*
 * Builds input events by kind. Each factory starts from a default event, sets the kind and fills
 * in only the fields that kind uses, so the others keep their defaults: a key event has position
 * (0, 0) and button 0. Nothing is queued or checked here; the caller pushes the result.
 */
#include "engine/input/InputEvent.h"

namespace engine {
namespace {

// Replaces the default kind, which is FocusLost, so a factory that skipped this would produce a
// focus loss.
InputEvent Make(InputEventKind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

InputEvent AtPosition(InputEventKind kind, glm::vec2 position) {
  InputEvent e = Make(kind);
  e.position = position;
  return e;
}

}  // namespace

InputEvent InputEvent::KeyDown(Key key) {
  InputEvent e = Make(InputEventKind::KeyDown);
  e.key = key;
  return e;
}

InputEvent InputEvent::KeyUp(Key key) {
  InputEvent e = Make(InputEventKind::KeyUp);
  e.key = key;
  return e;
}

InputEvent InputEvent::MouseMove(glm::vec2 position) {
  return AtPosition(InputEventKind::MouseMove, position);
}

InputEvent InputEvent::MouseDown(int button, glm::vec2 position) {
  InputEvent e = AtPosition(InputEventKind::MouseDown, position);
  // Stored as given, even when outside the tracked buttons.
  e.button = button;
  return e;
}

InputEvent InputEvent::MouseUp(int button, glm::vec2 position) {
  InputEvent e = AtPosition(InputEventKind::MouseUp, position);
  e.button = button;
  return e;
}

InputEvent InputEvent::Wheel(float steps) {
  InputEvent e = Make(InputEventKind::Wheel);
  e.wheel = steps;
  return e;
}

InputEvent InputEvent::FingerDown(std::int64_t id, glm::vec2 position) {
  InputEvent e = AtPosition(InputEventKind::FingerDown, position);
  e.fingerId = id;
  return e;
}

InputEvent InputEvent::FingerMove(std::int64_t id, glm::vec2 position) {
  InputEvent e = AtPosition(InputEventKind::FingerMove, position);
  e.fingerId = id;
  return e;
}

InputEvent InputEvent::FingerUp(std::int64_t id, glm::vec2 position) {
  InputEvent e = AtPosition(InputEventKind::FingerUp, position);
  e.fingerId = id;
  return e;
}

InputEvent InputEvent::FocusLost() { return Make(InputEventKind::FocusLost); }

// Names one finger, unlike FocusLost, which carries no id because it lets go of everything held.
InputEvent InputEvent::FingerCancel(std::int64_t id, glm::vec2 position) {
  InputEvent e = AtPosition(InputEventKind::FingerCancel, position);
  e.fingerId = id;
  return e;
}

}  // namespace engine
