#include "engine/outline/src/SmoothNormals.h"

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>
#include <vector>

namespace engine::outline {

namespace {

// Positions that agree to a tenth of a millimetre are one corner: procedural shapes rebuild the
// same corner once per face, with the same arithmetic but not always the same last bit.
using PositionKey = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

PositionKey KeyOf(const glm::vec3& p) {
  constexpr float kGrid = 1e4f;
  return {std::llround(p.x * kGrid), std::llround(p.y * kGrid), std::llround(p.z * kGrid)};
}

struct Corner {
  std::vector<glm::vec3> normals;  // distinct unit normals met at this position
};

}  // namespace

std::shared_ptr<Mesh> MakeSmoothNormalCopy(const Mesh& source) {
  std::vector<MeshVertex> vertices = source.Vertices();
  std::map<PositionKey, Corner> corners;
  for (const MeshVertex& v : vertices) {
    const float length = glm::length(v.normal);
    if (!(length > 0.0f)) continue;
    const glm::vec3 n = v.normal / length;
    Corner& corner = corners[KeyOf(v.position)];
    // Counting each face once, however many of its vertices sit here, keeps the mean fair.
    bool known = false;
    for (const glm::vec3& m : corner.normals) {
      if (glm::dot(m, n) > 0.9999f) {
        known = true;
        break;
      }
    }
    if (!known) corner.normals.push_back(n);
  }
  for (MeshVertex& v : vertices) {
    auto it = corners.find(KeyOf(v.position));
    if (it == corners.end()) continue;
    glm::vec3 sum(0.0f);
    for (const glm::vec3& n : it->second.normals) sum += n;
    const float length = glm::length(sum);
    // Opposite normals (both sides of a thin sheet) cancel: keep the vertex's own then.
    if (length > 1e-4f) v.normal = sum / length;
  }
  auto copy = std::make_shared<Mesh>();
  copy->SetGeometry(std::move(vertices), source.Indices());
  return copy;
}

}  // namespace engine::outline
