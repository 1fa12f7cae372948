// Registration of the outline package's classes with the field registry, so that files can name
// them. Call once at start-up and in tests before loading.
#pragma once

namespace engine {

/// Registers Outline, and the render package's classes that outlines refer to (RegisterRenderTypes).
void RegisterOutlineTypes();

}  // namespace engine
