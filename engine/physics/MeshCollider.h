// A mesh collider: the collision shape of a mesh (always convex, so it works on dynamic bodies).
// It uses its own `mesh`, or when that is empty the mesh of the first MeshSource on its object (a
// mesh renderer, say).
//
// A procedural mesh that is a box, a rounded box, a sphere, a capsule, a cylinder or a cone (and scaled so
// that it stays one) becomes that Bullet primitive, which is exact and the cheapest to collide.
// Any other mesh becomes the convex hull of its vertices, simplified to at most about 42 corners,
// with Bullet's standard margin of 4 cm (less on thin shapes) taken inside the hull, so the surface
// lies where the mesh's extremes are. Hulls come from the world's hull cache: one per mesh, revision
// of its geometry and scale, built the first time a collider asks and shared by every collider
// after, so enabling, instantiating and merging build none.
// The shape is made when the collider is enabled; after changing the mesh's geometry call
// RebuildShape(). Without a mesh (or with an empty one) it logs a warning and is no shape at all;
// code that adds one to an active object and then sets its mesh should add it while the object is
// inactive.
#pragma once

#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

/// What a mesh collider was built as.
enum class MeshColliderShape { None, Hull, Box, Sphere, Capsule, Cylinder, Cone };

class MeshCollider final : public Collider {
  M3D_TYPE(MeshCollider, Collider)

 public:
  static void Describe(TypeBuilder<MeshCollider>& type);

  /// The collider's own mesh; may be null.
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh);
  /// The mesh the shape is made from: the own mesh, else the first MeshSource's, else null.
  std::shared_ptr<Mesh> EffectiveMesh() const;
  /// What the shape was built as (None before it is built or without a mesh).
  MeshColliderShape BuiltShape() const { return builtShape_; }
  /// Corners of the hull as built (0 before it is built, or when the shape is a primitive).
  int HullPointCount() const { return hullPoints_; }

  /// Hulls with more corners than this are simplified.
  static constexpr int kMaxHullPoints = 42;

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(glm::vec3 lossyScale) const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  mutable int hullPoints_ = 0;
  mutable MeshColliderShape builtShape_ = MeshColliderShape::None;
};

}  // namespace engine
