// Whether a renderer has a GL context attached in this process, and of which kind: GL calls are
// made only while it does (render textures and pictures ask before touching GL).
#pragma once

#include "engine/platform/GlContext.h"

namespace engine::detail {

bool GlIsLive();
GlApi LiveGlApi();
void SetGlLive(bool live, GlApi api);

}  // namespace engine::detail
