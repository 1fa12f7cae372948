// UiGraphic: something a canvas draws in its object's rectangle (an Image or a Text).
//
// A graphic has a colour (RGBA 0..1, multiplied into what it draws) and a raycast-target flag:
// only raycast targets take touches, and the topmost raycast target under a touch gets it. A
// graphic is drawn when it is active and enabled and below a canvas; its geometry is made in the
// space of its own rectangle around the pivot (canvas units), then placed by its object's
// transform. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// The vertices and triangles that graphics add to their canvas's batch, in graphic-local
/// canvas units. Colours are per corner.
class UiMeshBuilder {
 public:
  struct Vertex {
    glm::vec2 position;
    glm::vec4 color;
  };
  /// A rectangle in one colour.
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec4 color);
  /// A triangle in one colour (corners in any winding).
  void AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t QuadCount() const { return indices_.size() / 6; }
  void Clear();

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

class UiGraphic : public Component {
  M3D_TYPE(UiGraphic, Component)

 public:
  static void Describe(TypeBuilder<UiGraphic>& type);

  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  /// Adds this graphic's geometry for its rectangle `rect` (relative to its pivot) to `out`, with
  /// `tint` multiplied into every colour; `pixelsPerUnit` is how many pixels one canvas unit covers.
  virtual void BuildGeometry(UiMeshBuilder& out, const UiRectangle& rect, float pixelsPerUnit,
                             glm::vec4 tint) const = 0;
};

}  // namespace engine
