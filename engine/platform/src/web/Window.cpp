#include "engine/platform/Window.h"

#include <emscripten/html5.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/src/web/Page.h"

namespace engine {

// The browser has one window, the page, and one canvas in it; WebGL2 is OpenGL ES 3.0. The
// settings' size, title and context kind do not apply: the canvas fills the page.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
  if (!Platform::Start()) return nullptr;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = true;
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  attributes.preserveDrawingBuffer = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(web::kCanvas, &attributes);
  if (context <= 0) {
    Log::Error("Window::Open(): this browser gives no WebGL2 context (error " + std::to_string(context) +
               ")");
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  window->api_ = GlApi::Es30;
  window->context_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(context));
  window->MakeCurrent();
  window->SetVsync(settings.vsync);
  window->UpdateScreenSize();
  web::ListenToPage();
  return window;
}

Window::~Window() {
  if (context_)
    emscripten_webgl_destroy_context(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context_)));
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(web::kCanvas, &w, &h);
  return {w, h};
}

void Window::MakeCurrent() {
  const auto context =
      static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context_));
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    Log::Error("Window::MakeCurrent(): the WebGL2 context cannot be made current");
  }
}

// The browser shows what a frame drew when the animation frame's callback returns.
void Window::Swap() {}

// Frames come with the page's animation frames, which follow the display.
bool Window::SetVsync(bool on) { return on; }

void Window::UpdateScreenSize() const { web::FitCanvas(); }

}  // namespace engine
