/*
 * Builds one lit material per mesh surface and caches the list per mesh, so that renderers of the
 * same mesh share it. A lookup turns the mesh's handle into a key, sweeps out dead meshes when the
 * key is new, and rebuilds the list when the mesh's revision has moved on.
 */
#include "engine/render/src/ModelMaterials.h"

#include <cstdint>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kModelShader = "shaders/lit.json";

struct Entry {
  std::uint64_t revision = 0;
  std::vector<std::shared_ptr<Material>> materials;
};

// Index in the high 32 bits, generation in the low: index 5, generation 2 gives 0x500000002. Alive
// takes the key apart the same way, so change both together.
std::uint64_t Key(const Object& object) {
  return (static_cast<std::uint64_t>(object.Id().index) << 32) | object.Id().generation;
}

bool Alive(std::uint64_t key) {
  return Object::Find({static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)}) != nullptr;
}

// Shared like assets are, across worlds; keyed by the mesh's handle, so a dead mesh's entry is
// never found again and goes at the next sweep.
std::unordered_map<std::uint64_t, Entry>& Cache() {
  static std::unordered_map<std::uint64_t, Entry> cache;
  return cache;
}

std::vector<std::shared_ptr<Material>> Make(const Mesh& mesh) {
  std::shared_ptr<Shader> shader;
  if (Assets* assets = Assets::Current()) shader = assets->Load<Shader>(kModelShader);
  // The materials are still made, with a null shader, and cached, so this is logged once per build
  // of the list, not on each lookup.
  if (!shader)
    Log::Error("ModelMaterials(): no " + std::string(kModelShader) + " for the materials of a model");
  const std::string owner = mesh.AssetPath().empty() ? "a model made in code" : mesh.AssetPath();
  std::vector<std::shared_ptr<Material>> materials;
  for (std::size_t i = 0; i < mesh.Surfaces().size(); ++i) {
    const MeshSurface& surface = mesh.Surfaces()[i];
    auto material = std::make_shared<Material>();
    material->shader = shader;
    material->color = surface.baseColor;
    material->blend = surface.seeThrough ? BlendMode::Alpha : BlendMode::Off;
    material->doubleSided = surface.doubleSided;
    // An unnamed second surface of a mesh without a path becomes "a model made in code: material
    // 1".
    material->SetName(owner + ": " + (surface.name.empty() ? "material " + std::to_string(i) : surface.name));
    materials.push_back(std::move(material));
  }
  return materials;
}

}  // namespace

const std::vector<std::shared_ptr<Material>>& ModelMaterials(const Mesh& mesh) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<std::shared_ptr<Material>> none;
  if (mesh.Surfaces().empty()) return none;
  auto& cache = Cache();
  const std::uint64_t key = Key(mesh);
  auto it = cache.find(key);
  if (it == cache.end()) {
    std::erase_if(cache, [](const auto& entry) { return !Alive(entry.first); });
    it = cache.emplace(key, Entry{}).first;
  }
  Entry& entry = it->second;
  // The empty test catches a fresh entry, whose revision of 0 could equal the mesh's own. Replaced
  // materials live on while someone else holds a pointer to them.
  if (entry.materials.empty() || entry.revision != mesh.Revision()) {
    entry.materials = Make(mesh);
    entry.revision = mesh.Revision();
  }
  return entry.materials;
}

}  // namespace engine
