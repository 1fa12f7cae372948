/*
 * Registers one import function for both glTF extensions, which hands the mesh, error and warnings
 * of ReadGltfModel() on to the asset cache.
 */
#include "engine/assets/Assets.h"
#include "engine/mesh/GltfModel.h"

namespace engine {

void RegisterGltfImporter() {
  auto import = [](const std::filesystem::path& file, const std::string& assetPath) {
    ModelRead read = ReadGltfModel(file, assetPath);
    return ImportResult{read.mesh, std::move(read.error), std::move(read.warnings)};
  };
  Assets::AddImporter(".glb", TypeOf<Mesh>(), import);
  Assets::AddImporter(".gltf", TypeOf<Mesh>(), import);
}

}  // namespace engine
