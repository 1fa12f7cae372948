// MeshRenderer: draws its mesh with its materials where its object is.
//
// `materials` is the shared list from data: the materials there are usually assets shared with
// other renderers. Materials() turns each slot into this renderer's own copy on first use (so a
// blink or a colour change touches this renderer only) and returns the list; SharedMaterials()
// returns the list as it is. Slot i draws submesh i of the mesh (a mesh of one part, such as a
// procedural shape, is drawn whole by every slot, in slot order). A mesh read from a model file
// brings its own materials (ModelMaterials: the lit shader in the model's base colour times the
// vertex colours, see-through where the model says so): with an empty list the renderer draws
// every submesh with the model's material, and submeshes past the end of a shorter list keep
// theirs. castShadows puts the mesh into the light's shadow map; receiveShadows lets the shadow
// map darken it. Disabled renderers, or ones on inactive objects, draw nothing. See-through draws
// (materials that blend) come after every opaque mesh, by sorting layer (in the order of the
// renderer's layer list, Renderer::SetSortingLayers), then by sorting order (lower first), then
// from far to near.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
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
  std::string sortingLayer = "Default";  // the name of its sorting layer
  int sortingOrder = 0;                  // within a layer, lower orders are drawn first

  std::shared_ptr<Mesh> SourceMesh() const override { return mesh; }

  /// This renderer's own copies of its materials, made on first use of each slot (an empty list
  /// takes the model's materials first).
  std::vector<std::shared_ptr<Material>>& Materials();
  /// The first slot's own copy (made on first use), or null when the list is empty.
  std::shared_ptr<Material> GetMaterial();
  /// The list as it is (shared assets, or own copies once Materials() made them); when it is
  /// empty, the model's own materials of the mesh (none for meshes that bring none).
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const;
  /// The first of SharedMaterials(), or null.
  std::shared_ptr<Material> SharedMaterial() const;
  /// Replaces the list; the new materials are shared again until Materials() is called.
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
  /// Puts one shared material in place of the whole list.
  void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }

  /// One draw: a material over a range of the mesh's indices.
  struct Draw {
    const Material* material = nullptr;
    Submesh range;
  };
  /// How many draws the renderer makes of its mesh (0 without a mesh or materials).
  std::size_t DrawCount() const;
  /// Draw `i` (below DrawCount()): slot i's material, or the model's own past the list's end,
  /// over submesh i (the last one for slots past the submeshes). Its material may be null.
  Draw DrawAt(std::size_t i) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<const Material*> ownCopies_;  // the copies this renderer made, by address
};

}  // namespace engine
