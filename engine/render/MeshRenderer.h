// MeshRenderer: draws its mesh with its materials where its object is.
//
// `materials` is the shared list from data: the materials there are usually assets shared with
// other renderers. Materials() turns each slot into this renderer's own copy on first use (so a
// blink or a colour change touches this renderer only) and returns the list; SharedMaterials()
// returns the list as it is. Our meshes have one part, so every slot draws the whole mesh once
// with its material, in slot order. castShadows puts the mesh into the light's shadow map;
// receiveShadows lets the shadow map darken it. Disabled renderers, or ones on inactive objects,
// draw nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/mesh/MeshSource.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public MeshSource {
  M3D_TYPE(MeshRenderer, MeshSource)

 public:
  static void Describe(TypeBuilder<MeshRenderer>& type);

  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;

  std::shared_ptr<Mesh> SourceMesh() const override { return mesh; }

  /// This renderer's own copies of its materials, made on first use of each slot.
  std::vector<std::shared_ptr<Material>>& Materials();
  /// The first slot's own copy (made on first use), or null when the list is empty.
  std::shared_ptr<Material> GetMaterial();
  /// The list as it is (shared assets, or own copies once Materials() made them).
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
  /// The first slot as it is, or null.
  std::shared_ptr<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
  /// Replaces the list; the new materials are shared again until Materials() is called.
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
  /// Puts one shared material in place of the whole list.
  void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }

 private:
  std::vector<const Material*> ownCopies_;  // the copies this renderer made, by address
};

}  // namespace engine
