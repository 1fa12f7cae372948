// The browser backend's event pump: the page's events, which arrive between frames, wait in a
// queue here until the next frame pumps them into the input state.
//
// Positions: touches and the mouse are given in CSS pixels from the canvas's top-left corner
// (targetX/Y); the drawing buffer has device pixels, so they are scaled by the buffer's size over
// the canvas's size on the page (the device pixel ratio) and turned to the engine's origin at the
// bottom-left. The touch and mouse handlers keep the browser from its own reading of them
// (scrolling, zooming, and the mouse events it would make up from touches), since the input state
// turns both kinds into fingers itself. The page going hidden (another tab, the phone's home
// screen, a locked screen) pauses the app and lets go of everything held; shown again, it resumes.
#include "engine/platform/EventPump.h"

#include <emscripten/html5.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/platform/src/web/Page.h"

namespace engine {
namespace {

std::vector<InputEvent> pending;
PlatformEvents pendingFlags;
glm::vec2 canvasCssSize{1.0f};  // the canvas's size on the page, CSS pixels

glm::vec2 ScreenPixels(long x, long y) {
  const glm::vec2 scale(float(Screen::Width()) / canvasCssSize.x, float(Screen::Height()) / canvasCssSize.y);
  return {float(x) * scale.x, float(Screen::Height() - 1) - float(y) * scale.y};
}

Key KeyOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
  }
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const int number = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
    if (number >= 1 && number <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
  }
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kNamed[] = {
      {"ArrowUp", Key::UpArrow},
      {"ArrowDown", Key::DownArrow},
      {"ArrowLeft", Key::LeftArrow},
      {"ArrowRight", Key::RightArrow},
      {"Space", Key::Space},
      {"Enter", Key::Return},
      {"Escape", Key::Escape},
      {"Tab", Key::Tab},
      {"Backspace", Key::Backspace},
      {"ShiftLeft", Key::LeftShift},
      {"ShiftRight", Key::RightShift},
      {"ControlLeft", Key::LeftCtrl},
      {"ControlRight", Key::RightCtrl},
      {"AltLeft", Key::LeftAlt},
      {"AltRight", Key::RightAlt},
  };
  for (const Named& named : kNamed) {
    if (named.code == code) return named.key;
  }
  return Key::None;
}

// The DOM numbers left 0, middle 1, right 2; the engine numbers left 0, right 1, middle 2.
int ButtonOf(unsigned short button) {
  switch (button) {
    case 0:
      return MouseButton::Left;
    case 1:
      return MouseButton::Middle;
    case 2:
      return MouseButton::Right;
    default:
      return button <= 4 ? button : -1;
  }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = e->touches[i];
    if (!touch.isChanged) continue;
    const glm::vec2 at = ScreenPixels(touch.targetX, touch.targetY);
    const std::int64_t id = touch.identifier;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) pending.push_back(InputEvent::FingerDown(id, at));
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) pending.push_back(InputEvent::FingerMove(id, at));
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) pending.push_back(InputEvent::FingerUp(id, at));
    // The browser took the touch for itself (a gesture, a dialog): it was not lifted there.
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) pending.push_back(InputEvent::FingerCancel(id, at));
  }
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  const glm::vec2 at = ScreenPixels(e->targetX, e->targetY);
  const int button = ButtonOf(e->button);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) pending.push_back(InputEvent::MouseMove(at));
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && button >= 0) pending.push_back(InputEvent::MouseDown(button, at));
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && button >= 0) pending.push_back(InputEvent::MouseUp(button, at));
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  // Pixels (mode 0) come about a hundred to a notch; lines (1) and pages (2) one to a notch.
  const double steps = e->deltaMode == DOM_DELTA_PIXEL ? -e->deltaY / 100.0 : -e->deltaY;
  if (steps != 0.0) pending.push_back(InputEvent::Wheel(static_cast<float>(steps)));
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  const Key key = KeyOf(std::string_view(e->code, strnlen(e->code, sizeof(e->code))));
  if (e->repeat || key == Key::None) return EM_FALSE;
  pending.push_back(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
  return EM_FALSE;  // the page keeps its own keys (reload, developer tools)
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  pending.push_back(InputEvent::FocusLost());
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden) {
    // The ups of fingers held while the page goes away may never come.
    pending.push_back(InputEvent::FocusLost());
    pendingFlags.paused = true;
    web::RunFrameNow();
  } else {
    pendingFlags.resumed = true;
  }
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  if (web::FitCanvas()) pendingFlags.resized = true;
  return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void*) {
  if (web::FitCanvas()) pendingFlags.resized = true;
  return EM_FALSE;
}

// The page's matchMedia says whether the main pointer is a finger (a phone or a tablet).
// clang-format off
EM_JS(int, m3d_touch_screen, (), {
  return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// clang-format on

}  // namespace

namespace web {

bool FitCanvas() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  if (cssWidth < 1.0 || cssHeight < 1.0) return false;  // not laid out yet
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = static_cast<int>(cssWidth * ratio + 0.5);
  const int height = static_cast<int>(cssHeight * ratio + 0.5);
  canvasCssSize = {float(cssWidth), float(cssHeight)};
  int oldWidth = 0, oldHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &oldWidth, &oldHeight);
  if (oldWidth == width && oldHeight == height && Screen::Width() == width && Screen::Height() == height)
    return false;
  // A CSS pixel on a phone is about a 160th of an inch, the density unit phones are laid out in;
  // a desktop browser's window stands for a phone's screen, as the desktop build's does.
  if (m3d_touch_screen()) Screen::SetDpi(static_cast<float>(160.0 * ratio));
  emscripten_set_canvas_element_size(kCanvas, width, height);
  Screen::SetSize(width, height);
  return true;
}

void ListenToPage() {
  static bool listening = false;
  if (listening) return;
  listening = true;
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_FALSE, OnWheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  emscripten_set_orientationchange_callback(nullptr, EM_FALSE, OnOrientation);
}

}  // namespace web

PlatformEvents PumpPlatformEvents(InputState& input) {
  // The canvas may have been laid out anew without a resize event (the page's first layout).
  if (web::FitCanvas()) pendingFlags.resized = true;
  for (const InputEvent& event : pending) input.Push(event);
  pending.clear();
  const PlatformEvents result = pendingFlags;
  pendingFlags = {};
  return result;
}

}  // namespace engine
