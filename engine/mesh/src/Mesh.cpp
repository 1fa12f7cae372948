/*
 * Holds a mesh's geometry and keeps the data derived from it in step. SetGeometry and
 * ExchangeGeometry both end in GeometryReplaced, which resets submeshes, surfaces and bounds and
 * raises the revision. OnLoad and MakeShape get there through Build, which generates vertices from
 * the shape fields.
 */
#include "engine/mesh/Mesh.h"

#include <algorithm>
#include <utility>

namespace engine {

void Mesh::Describe(TypeBuilder<Mesh>& type) {
  type.Field("shape", &Mesh::shape);
  type.Field("size", &Mesh::size);
  type.Field("radius", &Mesh::radius).Range(0.0f, 1000.0f);
  type.Field("height", &Mesh::height).Range(0.0f, 1000.0f);
  type.Field("cornerRadius", &Mesh::cornerRadius).Range(0.0f, 1000.0f);
  type.Field("tubeRadius", &Mesh::tubeRadius).Range(0.0f, 1000.0f);
  type.Field("segments", &Mesh::segments).Range(3, 256);
}

// With shape None, Build returns at once, leaving geometry and revision untouched.
void Mesh::OnLoad() { Build(); }

// Swapping hands the caller the previous buffers, whose storage can be refilled for the next
// rebuild.
void Mesh::ExchangeGeometry(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
  vertices_.swap(vertices);
  indices_.swap(indices);
  GeometryReplaced({}, {});
}

void Mesh::SetGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
                       std::vector<Submesh> submeshes, std::vector<MeshSurface> surfaces) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  GeometryReplaced(std::move(submeshes), std::move(surfaces));
}

void Mesh::GeometryReplaced(std::vector<Submesh> submeshes, std::vector<MeshSurface> surfaces) {
  // Meshes rebuilt every frame (particles, the canvas) pass no ranges: reuse the one range's
  // storage then, so that a rebuild allocates nothing new.
  if (!submeshes.empty()) {
    submeshes_ = std::move(submeshes);
  } else {
    submeshes_.resize(indices_.empty() ? 0 : 1);
    if (!indices_.empty()) submeshes_[0] = {0, static_cast<std::uint32_t>(indices_.size())};
  }
  surfaces_ = std::move(surfaces);
  // Surfaces survive only at one per submesh: 2 for 3 submeshes leaves none.
  if (surfaces_.size() != submeshes_.size()) surfaces_.clear();
  bounds_ = {};
  if (!vertices_.empty()) {
    // Starting from a real vertex keeps the origin out: x of 2 and 5 gives 2..5, not 0..5.
    bounds_.min = bounds_.max = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
  }
  ++revision_;
}

std::shared_ptr<Mesh> Mesh::MakeShape(MeshShape shape, glm::vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  mesh->shape = shape;
  mesh->size = size;
  mesh->Build();
  return mesh;
}

}  // namespace engine
