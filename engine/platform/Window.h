// The game's window and its OpenGL context.
//
// Open() makes a window (540 x 960 portrait by default, resizable) with a GL context of the kind
// the settings ask for (desktop 3.3 core or ES 3.0, 24-bit depth and 8-bit stencil) and makes the
// context current. A hidden window serves off-screen pictures (with Platform::UseOffscreenVideo()).
// The window keeps engine::Screen at its drawable size, on open and on every resize. Sizes are in
// pixels. Platform::Start() is called by Open() when it has not been. In the browser the window is
// the page's canvas, sized to the page times the device pixel ratio, with a WebGL2 (ES 3.0)
// context whatever the settings say; Swap() is the end of the animation frame. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/platform/GlContext.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
  std::string title = "merge3d";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool hidden = false;  // for off-screen pictures
  bool vsync = true;
  GlApi api = GlApi::DesktopCore33;
};

class Window {
 public:
  /// Opens a window with its context made current; null (with an error) when it cannot be made.
  static std::unique_ptr<Window> Open(const WindowSettings& settings = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The kind of GL context this window has.
  GlApi Api() const { return api_; }
  /// The size of the drawable area in pixels (may differ from the window size on dense screens).
  glm::ivec2 DrawableSize() const;
  /// Makes this window's context current (after another window's was).
  void MakeCurrent();
  /// Shows the frame drawn to the screen.
  void Swap();
  /// Turns waiting for the display's refresh on or off; false when the driver refuses.
  bool SetVsync(bool on);
  /// Reads the drawable size into engine::Screen (done on open and by the resize watch).
  void UpdateScreenSize() const;

 private:
  Window() = default;
  static int OnEvent(void* self, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  GlApi api_ = GlApi::DesktopCore33;
};

}  // namespace engine
