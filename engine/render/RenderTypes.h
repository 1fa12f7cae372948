// Registration of the render package's component and asset classes with the field registry, so
// that files can name them (Camera, Light, MeshRenderer, Material, Shader, and Mesh, which the
// renderer's files reference), and of .glb/.gltf models as meshes. Call once at start-up and in
// tests before loading.
#pragma once

namespace engine {

/// Registers Camera, Light, MeshRenderer, Material, Shader and Mesh, and the glTF model importer.
void RegisterRenderTypes();

}  // namespace engine
