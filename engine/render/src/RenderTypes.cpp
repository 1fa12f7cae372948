/*
 * Registers the mesh, shader, material and render component types with the type registry, and the
 * glTF importer with them, in one call.
 */
#include "engine/render/RenderTypes.h"

#include "engine/mesh/GltfModel.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RegisterRenderTypes() {
  TypeRegistry::Register<Mesh>();
  RegisterGltfImporter();
  TypeRegistry::Register<Shader>();
  TypeRegistry::Register<Material>();
  TypeRegistry::Register<MeshRenderer>();
  TypeRegistry::Register<Camera>();
  TypeRegistry::Register<Light>();
}

}  // namespace engine
