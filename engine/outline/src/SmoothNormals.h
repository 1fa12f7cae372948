// The copy of a mesh that the outline shell is drawn with: the same triangles, with every vertex
// at one position given the same normal, the mean of the distinct normals met there. Grown along
// such normals, a hard-edged mesh (a box) stays closed at its corners instead of parting into
// separate faces. Internal to the outline package.
#pragma once

#include <memory>

#include "engine/mesh/Mesh.h"

namespace engine::outline {

/// A new mesh with `source`'s triangles and one normal per distinct position.
std::shared_ptr<Mesh> MakeSmoothNormalCopy(const Mesh& source);

}  // namespace engine::outline
