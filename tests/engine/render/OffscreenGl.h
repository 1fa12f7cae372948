// A hidden window with a GL context on SDL's off-screen driver, for the render tests that draw.
#pragma once

#include <cstdlib>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"

namespace engine::testing {

inline std::unique_ptr<Window> OpenOffscreenGl(GlApi api = GlApi::DesktopCore33) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Platform::UseOffscreenVideo();
  WindowSettings settings;
  settings.hidden = true;
  settings.vsync = false;
  settings.api = api;
  return Window::Open(settings);
}

}  // namespace engine::testing
