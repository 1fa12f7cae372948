// Something on a scene object that has a mesh: the mesh renderer is one. A mesh collider with no
// mesh of its own takes the mesh of the first mesh source on its object, which keeps physics apart
// from rendering.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"

namespace engine {

class MeshSource : public Component {
  M3D_TYPE(MeshSource, Component)

 public:
  /// The mesh this component shows or uses; may be null.
  virtual std::shared_ptr<Mesh> SourceMesh() const = 0;
};

}  // namespace engine
