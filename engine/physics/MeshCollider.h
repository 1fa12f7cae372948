// A mesh collider: the convex hull of a mesh's vertices (always convex, so it works on dynamic
// bodies). It uses its own `mesh`, or when that is empty the mesh of the first MeshSource on its
// object (a mesh renderer, say). A hull with many corners is simplified to at most about 42 of
// them, which keeps contacts cheap. The collision surface lies a margin of 1 cm outside the hull.
// The hull is built when the collider is enabled; after changing the mesh's geometry call
// RebuildShape(). Without a mesh (or with an empty one) it logs a warning and is no shape at all;
// code that adds one to an active object and then sets its mesh should add it while the object is
// inactive.
#pragma once

#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
  M3D_TYPE(MeshCollider, Collider)

 public:
  static void Describe(TypeBuilder<MeshCollider>& type);

  /// The collider's own mesh; may be null.
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh);
  /// The mesh the hull is built from: the own mesh, else the first MeshSource's, else null.
  std::shared_ptr<Mesh> EffectiveMesh() const;
  /// Corners of the hull as built (0 before it is built).
  int HullPointCount() const { return hullPoints_; }

  /// Hulls with more corners than this are simplified.
  static constexpr int kMaxHullPoints = 42;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 lossyScale) const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  mutable int hullPoints_ = 0;
};

}  // namespace engine
