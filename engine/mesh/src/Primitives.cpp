// The procedural shapes of Mesh::Build().
#include "engine/mesh/Mesh.h"

namespace engine {

// Placeholder until the shapes are written: only the box.
void Mesh::Build() {
  if (shape == MeshShape::None) return;
  const glm::vec3 h = size * 0.5f;
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> idx;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    glm::vec3 a = glm::abs(n.x) > 0 ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 b = glm::cross(n, a);
    auto base = static_cast<std::uint32_t>(v.size());
    for (int i = 0; i < 4; ++i) {
      float s = (i & 1) ? 1.0f : -1.0f, t = (i & 2) ? 1.0f : -1.0f;
      v.push_back({(n + a * s + b * t) * h, n, {(s + 1) / 2, (t + 1) / 2}});
    }
    idx.insert(idx.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
  }
  SetGeometry(std::move(v), std::move(idx));
}

}  // namespace engine
