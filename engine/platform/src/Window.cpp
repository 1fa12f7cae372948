/*
 * Opens an SDL window with an OpenGL context and keeps engine::Screen at its drawable size. Open()
 * starts the platform, creates window and context, then registers OnEvent() as an event watch.
 * From then on a size change of this window reaches UpdateScreenSize() through that watch.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
  if (!Platform::Start()) return nullptr;
  const bool es = settings.api == GlApi::Es30;
  // Attributes are global to SDL and read when window and context are created, so an earlier
  // window's values are cleared and the new ones set before SDL_CreateWindow().
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Owned from here on, so the early returns below release what exists through the destructor,
  // which skips a null window or context.
  std::unique_ptr<Window> window(new Window());
  window->api_ = settings.api;
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
  if (!window->window_) {
    Log::Error(std::string("Window::Open(): no window: ") + SDL_GetError());
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    Log::Error(std::string("Window::Open(): no ") + (es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
               " context: " + SDL_GetError());
    return nullptr;
  }
  // The swap interval applies to the current context, so this comes before SetVsync().
  window->MakeCurrent();
  window->SetVsync(settings.vsync);
  window->UpdateScreenSize();
  SDL_AddEventWatch(&Window::OnEvent, window.get());
  return window;
}

Window::~Window() {
  // The watch holds a raw pointer to this object, so it goes before anything is destroyed.
  SDL_DelEventWatch(&Window::OnEvent, this);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  // Pixels, not window units: a 400 by 300 window on a display of scale 2 gives 800 by 600.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::MakeCurrent() {
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
    Log::Error(std::string("Window::MakeCurrent(): ") + SDL_GetError());
  }
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::UpdateScreenSize() const {
  const glm::ivec2 size = DrawableSize();
  Screen::SetSize(size.x, size.y);
#ifdef __ANDROID__
  // Phones report a true density; desktop monitors often do not, and the game's window stands
  // for a phone screen there (Screen.h).
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
#endif
}

int Window::OnEvent(void* self, SDL_Event* event) {
  auto* window = static_cast<Window*>(self);
  // A watch sees the events of all windows, hence the ID check.
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
      event->window.windowID == SDL_GetWindowID(window->window_)) {
    window->UpdateScreenSize();
  }
  return 0;
}

}  // namespace engine
