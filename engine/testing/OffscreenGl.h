// A hidden window with a GL context on SDL's off-screen driver, for tests and benchmarks that draw
// without a display.
#pragma once

#include <cstdlib>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"

namespace engine::testing {

/// Null (with the window's error logged) when the driver can make no context of that kind.
inline std::unique_ptr<Window> OpenOffscreenGl(GlApi api = GlApi::DesktopCore33, int width = 540,
                                               int height = 960) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Platform::UseOffscreenVideo();
  WindowSettings settings;
  settings.hidden = true;
  settings.vsync = false;
  settings.api = api;
  settings.width = width;
  settings.height = height;
  return Window::Open(settings);
}

}  // namespace engine::testing
