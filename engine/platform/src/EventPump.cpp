/*
 * Drains SDL's event queue and sorts each event into input pushed to the input state or a flag
 * returned to the caller. Handle picks the case, and small helpers translate keys, buttons and
 * positions into the engine's terms. Events are handled strictly in queue order, because position
 * conversion reads the current engine::Screen size, which a resize earlier in the queue may just
 * have changed.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

// Letters, digits and function keys are mapped by offset, so Key must list each of these runs
// without gaps and in SDL's order: SDLK_c is two past SDLK_a and gives Key::A + 2. Keys with no
// counterpart give Key::None, which Handle drops.
Key KeyOf(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::None;
  }
}

// SDL numbers left 1, middle 2, right 3; the engine numbers left 0, right 1, middle 2.
int ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    case SDL_BUTTON_X1:
      // The side buttons continue the engine's numbering after middle; -1 below tells Handle to
      // ignore the button.
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

// Window points from the top-left to screen pixels from the bottom-left.
glm::vec2 MousePixels(Uint32 windowId, int x, int y) {
  // A scale of 1 remains when the window is gone or reports no size, which also avoids dividing by
  // zero.
  glm::vec2 scale(1.0f);
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) scale = {float(Screen::Width()) / float(w), float(Screen::Height()) / float(h)};
  }
  // In a 540 x 960 window with a 1080 x 1920 drawable the scale is 2, so the point (100, 0) on the
  // top edge becomes (200, 1919).
  return {float(x) * scale.x, float(Screen::Height() - 1) - float(y) * scale.y};
}

// Scaling by size - 1 keeps a touch on the far edge inside the screen: at width 1080, x = 1 gives
// 1079, and y = 1, the bottom, gives 0.
glm::vec2 TouchPixels(float x, float y) {
  return {x * float(Screen::Width() - 1), (1.0f - y) * float(Screen::Height() - 1)};
}

void Resize(const SDL_WindowEvent& e, PlatformEvents& result) {
  // The event carries the size in window points, which serves only as a fallback when the window
  // can no longer be found.
  int w = e.data1, h = e.data2;
  if (SDL_Window* window = SDL_GetWindowFromID(e.windowID)) SDL_GL_GetDrawableSize(window, &w, &h);
  Screen::SetSize(w, h);
  result.resized = true;
}

void Handle(const SDL_Event& e, InputState& input, PlatformEvents& result) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      result.quitRequested = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      // The ups of fingers held while the app goes away may never come.
      input.Push(InputEvent::FocusLost());
      // Both background events land here, so one trip may push FocusLost twice, while the flag is
      // simply set again.
      result.paused = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      result.resumed = true;
      break;
    case SDL_WINDOWEVENT:
      // SDL sends SIZE_CHANGED for changes made by the program as well as by the user, so handling
      // RESIZED too would do the work twice.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize(e.window, result);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.Push(InputEvent::FocusLost());
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyOf(e.key.keysym.sym);
      if (e.key.repeat || key == Key::None) break;
      input.Push(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.Push(InputEvent::MouseMove(MousePixels(e.motion.windowID, e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonOf(e.button.button);
      // Tested before the position is worked out, so a dropped button pushes nothing, neither its
      // press nor its release.
      if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
      const glm::vec2 at = MousePixels(e.button.windowID, e.button.x, e.button.y);
      input.Push(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button, at)
                                               : InputEvent::MouseUp(button, at));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // The precise value keeps fractions of a step from smooth wheels and touchpads, which the
      // whole-number field would lose.
      float steps = e.wheel.preciseY;
      // Under flipped ("natural") scrolling SDL reports the opposite sign; negating it makes the
      // same turn of the wheel mean the same thing: -1 flipped becomes 1.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      // A purely sideways scroll has no vertical part and pushes nothing.
      if (steps != 0.0f) input.Push(InputEvent::Wheel(steps));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const glm::vec2 at = TouchPixels(e.tfinger.x, e.tfinger.y);
      // The id stays the same from a finger's down to its up, which lets several fingers be told
      // apart.
      const std::int64_t id = e.tfinger.fingerId;
      if (e.type == SDL_FINGERDOWN) input.Push(InputEvent::FingerDown(id, at));
      if (e.type == SDL_FINGERMOTION) input.Push(InputEvent::FingerMove(id, at));
      if (e.type == SDL_FINGERUP) input.Push(InputEvent::FingerUp(id, at));
      break;
    }
    default:
      break;
  }
}

}  // namespace

PlatformEvents PumpPlatformEvents(InputState& input) {
  // Starts with all flags false on each call; Handle only ever sets them, so a later event in the
  // same pump cannot undo an earlier one.
  PlatformEvents result;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, input, result);
  return result;
}

}  // namespace engine
