// Registration of the render package's component and asset classes with the field registry, so
// that files can name them (Camera, Light, MeshRenderer, Material, Shader, and Mesh, which the
// renderer's files reference). Call once at start-up and in tests before loading.
#pragma once

namespace engine {

/// Registers Camera, Light, MeshRenderer, Material, Shader and Mesh.
void RegisterRenderTypes();

}  // namespace engine
