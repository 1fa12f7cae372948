// The browser build's stand-in for libepoxy's header: WebGL2 is OpenGL ES 3.0, whose functions
// emscripten links directly, so the renderer's GL calls need only the ES 3.0 declarations.
#pragma once

#include <GLES3/gl3.h>
