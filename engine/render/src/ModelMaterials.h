// The materials a model brings: one per surface of a mesh (MeshSurface), made the first time a
// renderer asks and shared by every renderer of that mesh, as a material asset would be. Each is
// the lit shader with the surface's base colour (which the shader multiplies by the vertex
// colour), blended by its alpha when the surface is see-through, and named after the mesh and the
// surface ("models/boat.glb: Sail"). Made again when the mesh's geometry changes; dropped some
// time after the mesh dies.
#pragma once

#include <memory>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"

namespace engine {

/// The model materials of `mesh`, one per surface; empty for a mesh without surfaces. The list
/// stays valid until the next call.
const std::vector<std::shared_ptr<Material>>& ModelMaterials(const Mesh& mesh);

}  // namespace engine
