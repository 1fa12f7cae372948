// Which kind of OpenGL context a window makes: desktop OpenGL 3.3 core (the desktop build) or
// OpenGL ES 3.0 (the phone build). The renderer is told the kind when a context is attached, and
// prepends the matching GLSL version line to every shader. Holds no SDL type, so the renderer may
// include it.
#pragma once

namespace engine {

enum class GlApi {
  DesktopCore33,  // "#version 330 core"
  Es30,           // "#version 300 es"
};

}  // namespace engine
