/*
 * Collects coloured shapes as one indexed triangle list. Each shape appends its own corners and
 * numbers them from the vertex count before it, so both arrays must be cleared together.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void UiMeshBuilder::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({min, color});
  vertices_.push_back({{min.x, max.y}, color});
  vertices_.push_back({max, color});
  vertices_.push_back({{max.x, min.y}, color});
  // Two triangles share the min to max diagonal: after 4 earlier vertices, these are 4, 5, 6 and
  // 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMeshBuilder::AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({a, color});
  vertices_.push_back({b, color});
  vertices_.push_back({c, color});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void UiMeshBuilder::Clear() {
  vertices_.clear();
  indices_.clear();
}

void UiGraphic::Describe(TypeBuilder<UiGraphic>& type) {
  type.Field("color", &UiGraphic::color);
  type.Field("raycastTarget", &UiGraphic::raycastTarget);
}

}  // namespace engine
