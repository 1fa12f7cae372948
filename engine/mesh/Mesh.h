// Meshes: triangle lists on the CPU, shared by the renderer (which uploads them) and the physics
// (which builds convex shapes from them).
//
// A mesh is a data asset, so a file describes it and every reference to that path shares it:
//   {"type": "Mesh", "shape": "roundedBox", "size": [1, 1, 1], "cornerRadius": 0.1}
// The procedural shapes are centred on the origin and sized by the fields below; OnLoad() builds
// the geometry from them. Code may also make a mesh and set its geometry directly. Every change of
// the geometry raises Revision(), which is how users of the mesh notice that they must rebuild.
// Winding: a triangle's front is the side from which its corners a, b, c run clockwise; in our
// left-handed frame that means cross(b - a, c - a) points out of the front. Every procedural shape
// faces outwards by that rule (the renderer culls the other side), and its vertex normals point
// outwards too.
// Submeshes: the index list is cut into consecutive ranges, one per submesh, which a renderer
// draws with one material each. A procedural shape, or geometry set without ranges, is one
// submesh of every index. A mesh imported from a model file (GltfModel.h) also carries one surface
// per submesh: the model's own material (base colour, see-through or not), which a renderer uses
// when it is given no material of its own. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/FieldTraits.h"

namespace engine {

/// The procedural shapes a mesh can be built as.
enum class MeshShape { None, Box, RoundedBox, Sphere, Cylinder, Capsule, Cone, Torus, Plane };

template <>
struct EnumNames<MeshShape> {
  static std::vector<std::string_view> Names() {
    return {"none", "box", "roundedBox", "sphere", "cylinder", "capsule", "cone", "torus", "plane"};
  }
};

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};  // RGBA, multiplied into the material colour by shaders that read it
};

/// A consecutive range of the mesh's index list: `indexCount` indices from `firstIndex`.
struct Submesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

/// A model's own material of one submesh, as the model file describes it.
struct MeshSurface {
  std::string name;           // the material's name in the file ("" when it has none)
  glm::vec4 baseColor{1.0f};  // RGBA, the colour space of our material colours
  bool seeThrough = false;    // drawn blended by its alpha (glTF's alpha mode BLEND)
  bool doubleSided = false;   // both faces drawn and lit (glTF's doubleSided)
};

/// An axis-aligned box in a mesh's own space.
struct MeshBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
};

class Mesh : public DataAsset {
  M3D_TYPE(Mesh, DataAsset)

 public:
  static void Describe(TypeBuilder<Mesh>& type);

  // The procedural shape and its measures (metres). Which measures a shape reads:
  //   box, roundedBox: size (+ cornerRadius);  plane: size.x by size.z, facing +y;
  //   sphere: radius;  cylinder, cone: radius, height (along y, the cone's tip up);  capsule:
  //   radius, height (whole length, caps included; below 2 * radius it is a sphere);  torus: radius
  //   (centre of the tube), tubeRadius, lying in the xz plane. A corner radius above half the
  //   smallest side is taken as that half.
  MeshShape shape = MeshShape::None;
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float height = 1.0f;
  float cornerRadius = 0.1f;
  float tubeRadius = 0.15f;
  int segments = 24;  // around the circumference; rings follow from it

  /// Builds the geometry of `shape` (after loading the fields).
  void OnLoad() override;
  /// Rebuilds the geometry from the shape fields; no change when the shape is None.
  void Build();
  /// Replaces the geometry; `indices` are triangles, three per face, into `vertices`. Without
  /// `submeshes` the whole list is one submesh; with them they must cover the list in order.
  /// `surfaces` is empty or has one entry per submesh (the model's own materials).
  void SetGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
                   std::vector<Submesh> submeshes = {}, std::vector<MeshSurface> surfaces = {});
  /// Replaces the geometry with `vertices` and `indices` as one submesh, and hands the previous
  /// lists back in their place: a mesh rebuilt every frame (particles, the canvas) then refills
  /// the same two lists' storage frame after frame and allocates nothing.
  void ExchangeGeometry(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices);

  const std::vector<MeshVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  const MeshBounds& Bounds() const { return bounds_; }
  /// The submeshes in drawing order; one (or none for an empty mesh) unless set otherwise.
  const std::vector<Submesh>& Submeshes() const { return submeshes_; }
  /// The model's own material of each submesh; empty for meshes that bring none.
  const std::vector<MeshSurface>& Surfaces() const { return surfaces_; }
  /// Raised by every change of the geometry; 0 for a mesh that never had any.
  std::uint64_t Revision() const { return revision_; }
  /// True while the geometry is the one Build() made of `shape` (not replaced since), so that
  /// users may take the shape's measures in place of the triangles.
  bool HasShapeGeometry() const { return shape != MeshShape::None && shapeRevision_ == revision_; }

  /// A new mesh of a procedural shape with the default measures but those given.
  static std::shared_ptr<Mesh> MakeShape(MeshShape shape, glm::vec3 size = glm::vec3(1.0f));

 private:
  // The ranges, surfaces, bounds and revision of new vertices and indices.
  void GeometryReplaced(std::vector<Submesh> submeshes, std::vector<MeshSurface> surfaces);

  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Submesh> submeshes_;
  std::vector<MeshSurface> surfaces_;
  MeshBounds bounds_;
  std::uint64_t revision_ = 0;
  std::uint64_t shapeRevision_ = 0;  // the revision Build() made; 0: none
};

}  // namespace engine
