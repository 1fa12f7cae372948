// The geometry of a model: triangles with normals and colours, on one opaque surface and one
// see-through surface (the parts with an opacity below 1), which the .glb file carries as one or
// two primitives of one mesh, so that the game draws a model in one call, or two.
//
// BuildGeometry() places every part of a description (turned, scaled, moved) and bakes its colour
// into the vertices, converted to the linear values that glTF's vertex colours hold; alpha is the
// part's opacity. Flat parts get one normal per triangle (the faceted low-poly look), smooth parts
// the shape's own normals. Triangles face outwards with their corners counter-clockwise seen from
// the front (glTF's rule; with +y up that is the same cross product as the engine's), also for
// parts mirrored by a negative scale.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "tools/modelbuilder/ModelDescription.h"

namespace modelbuilder {

/// A model over this many triangles is refused: it would cost too much on a phone.
constexpr int kTriangleBudget = 3000;

struct ModelVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};  // linear RGBA
};

/// Vertices and triangles (three indices each) drawn with one material.
struct ModelSurface {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  bool Empty() const { return indices.empty(); }
};

struct ModelGeometry {
  std::string name;
  ModelSurface opaque;
  ModelSurface seeThrough;

  int TriangleCount() const { return opaque.TriangleCount() + seeThrough.TriangleCount(); }
  /// The corners of the box around every vertex (both zero for an empty model).
  glm::vec3 Min() const;
  glm::vec3 Max() const;
};

/// The geometry of a description's parts.
ModelGeometry BuildGeometry(const ModelDescription& model);

/// The value glTF stores for a colour as a colour picker shows it (sRGB to linear).
float LinearFromSrgb(float value);

/// "" when the two models match within `tolerance` (positions, normals, colours, triangles);
/// otherwise what differs first, in words.
std::string CompareGeometry(const ModelGeometry& expected, const ModelGeometry& actual,
                            float tolerance = 1e-4f);

}  // namespace modelbuilder
