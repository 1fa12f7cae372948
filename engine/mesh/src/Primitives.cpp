// The procedural shapes of Mesh::Build().
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/mesh/Mesh.h"

namespace engine {
namespace {

constexpr float kTau = glm::two_pi<float>();

// Collects vertices and triangles. Each shape lists a triangle's corners in any order and the
// builder puts them in the winding rule's order (cross(b - a, c - a) along the outward normal),
// judged by the corners' own outward normals, so no shape can get a face backwards.
class ShapeBuilder {
 public:
  std::uint32_t Add(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    vertices_.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }

  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3& pa = vertices_[a].position;
    const glm::vec3 face = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
    const glm::vec3 outward = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }

  // Two triangles over the quad a-b-c-d (corners in order around it).
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A grid of (columns + 1) x (rows + 1) vertices made by `at(column, row)`, joined by quads.
  // Rows whose vertices all sit on one point (the poles) get one triangle per cell, not two.
  template <class At>
  void Grid(int columns, int rows, At at, bool collapsedFirstRow = false, bool collapsedLastRow = false) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= columns; ++c) at(c, r);
    auto index = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const std::uint32_t a = index(c, r), b = index(c + 1, r), cc = index(c + 1, r + 1),
                            d = index(c, r + 1);
        if (r == 0 && collapsedFirstRow) {
          Triangle(a, cc, d);
        } else if (r == rows - 1 && collapsedLastRow) {
          Triangle(a, b, cc);
        } else {
          Quad(a, b, cc, d);
        }
      }
    }
  }

  // A flat disc facing `normal` (up or down) at height y: a centre vertex and a ring.
  void Disc(float y, float radius, int segments, glm::vec3 normal) {
    const std::uint32_t centre = Add({0, y, 0}, normal, {0.5f, 0.5f});
    const auto ring = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
      Add({radius * std::cos(a), y, radius * std::sin(a)}, normal,
          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) Triangle(centre, ring + i, ring + i + 1);
  }

  std::vector<MeshVertex> TakeVertices() { return std::move(vertices_); }
  std::vector<std::uint32_t> TakeIndices() { return std::move(indices_); }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

glm::vec3 Around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

void BuildBox(ShapeBuilder& b, glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 s = std::abs(n.y) > 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 t = glm::cross(n, s);
    std::uint32_t corner[4];
    for (int i = 0; i < 4; ++i) {
      const float u = (i == 1 || i == 2) ? 1.0f : -1.0f, v = (i >= 2) ? 1.0f : -1.0f;
      corner[i] = b.Add((n + s * u + t * v) * h, n, {(u + 1) / 2, (v + 1) / 2});
    }
    b.Quad(corner[0], corner[1], corner[2], corner[3]);
  }
}

// The steps along one axis of a rounded box's face: `bands` steps through each rounded edge and
// one across the flat middle; steps of no width (a radius of half the size) are left out.
std::vector<float> RoundedSteps(float half, float radius, int bands) {
  std::vector<float> steps;
  auto push = [&](float v) {
    if (steps.empty() || v - steps.back() > 1e-6f) steps.push_back(v);
  };
  for (int i = 0; i <= bands; ++i) push(-half + radius * static_cast<float>(i) / bands);
  for (int i = 0; i <= bands; ++i) push(half - radius + radius * static_cast<float>(i) / bands);
  return steps;
}

// Each face's grid point on the plain box is pulled onto a sphere of the corner radius around the
// nearest point of the inner box; grid points shared by two faces land on the same place.
void BuildRoundedBox(ShapeBuilder& b, glm::vec3 size, float cornerRadius, int segments) {
  const glm::vec3 h = size * 0.5f;
  const float r = std::min({cornerRadius, h.x, h.y, h.z});
  if (r <= 1e-6f) {
    BuildBox(b, size);
    return;
  }
  const glm::vec3 inner = h - glm::vec3(r);
  const int bands = std::max(2, segments / 4);
  for (int axis = 0; axis < 3; ++axis) {
    const int sAxis = (axis + 1) % 3, tAxis = (axis + 2) % 3;
    const std::vector<float> sSteps = RoundedSteps(h[sAxis], r, bands);
    const std::vector<float> tSteps = RoundedSteps(h[tAxis], r, bands);
    for (float side : {-1.0f, 1.0f}) {
      b.Grid(static_cast<int>(sSteps.size()) - 1, static_cast<int>(tSteps.size()) - 1, [&](int c, int row) {
        glm::vec3 q;
        q[axis] = side * h[axis];
        q[sAxis] = sSteps[c];
        q[tAxis] = tSteps[row];
        const glm::vec3 centre = glm::clamp(q, -inner, inner);
        const glm::vec3 n = glm::normalize(q - centre);
        b.Add(centre + n * r, n, {(q[sAxis] / h[sAxis] + 1) / 2, (q[tAxis] / h[tAxis] + 1) / 2});
      });
    }
  }
}

// A sphere whose upper half is raised by `lift` and lower half lowered by it: a capsule when lift
// is above 0, where the equator is doubled so that the straight middle gets its own band.
void BuildRoundedColumn(ShapeBuilder& b, float radius, float lift, int segments) {
  const int around = std::max(3, segments);
  const int halfRings = std::max(1, around / 4);
  const bool doubled = lift > 0.0f;
  const int rows = 2 * halfRings + (doubled ? 1 : 0);
  const float totalHeight = 2 * (radius + lift);
  b.Grid(
      around, rows,
      [&](int c, int row) {
        // Rows 0..halfRings: upper cap from the pole down to the equator; the rest: lower cap.
        const bool upper = row <= halfRings;
        const int k = (upper || !doubled) ? row : row - 1;
        const float latitude =
            glm::half_pi<float>() - glm::pi<float>() * static_cast<float>(k) / (2 * halfRings);
        const float angle = kTau * static_cast<float>(c) / static_cast<float>(around);
        const glm::vec3 n = Around(angle) * std::cos(latitude) + glm::vec3(0, std::sin(latitude), 0);
        const glm::vec3 p = n * radius + glm::vec3(0, upper ? lift : -lift, 0);
        b.Add(p, n, {static_cast<float>(c) / around, (p.y + totalHeight / 2) / totalHeight});
      },
      true, true);
}

void BuildCylinder(ShapeBuilder& b, float radius, float height, int segments) {
  const int around = std::max(3, segments);
  const float h = height / 2;
  b.Grid(around, 1, [&](int c, int row) {
    const float angle = kTau * static_cast<float>(c) / static_cast<float>(around);
    const glm::vec3 n = Around(angle);
    b.Add(n * radius + glm::vec3(0, row == 0 ? h : -h, 0), n,
          {static_cast<float>(c) / around, row == 0 ? 1.0f : 0.0f});
  });
  b.Disc(h, radius, around, {0, 1, 0});
  b.Disc(-h, radius, around, {0, -1, 0});
}

void BuildCone(ShapeBuilder& b, float radius, float height, int segments) {
  const int around = std::max(3, segments);
  const float h = height / 2;
  // The apex row holds one vertex per column, each with its own column's slope normal.
  b.Grid(
      around, 1,
      [&](int c, int row) {
        const float angle = kTau * static_cast<float>(c) / static_cast<float>(around);
        const glm::vec3 n = glm::normalize(Around(angle) * height + glm::vec3(0, radius, 0));
        const glm::vec3 p = row == 0 ? glm::vec3(0, h, 0) : Around(angle) * radius + glm::vec3(0, -h, 0);
        b.Add(p, n, {static_cast<float>(c) / around, row == 0 ? 1.0f : 0.0f});
      },
      true, false);
  b.Disc(-h, radius, around, {0, -1, 0});
}

void BuildTorus(ShapeBuilder& b, float radius, float tubeRadius, int segments) {
  const int around = std::max(3, segments);
  const int tube = std::max(3, segments / 2);
  b.Grid(around, tube, [&](int c, int row) {
    const float angle = kTau * static_cast<float>(c) / static_cast<float>(around);
    const float turn = kTau * static_cast<float>(row) / static_cast<float>(tube);
    const glm::vec3 n = Around(angle) * std::cos(turn) + glm::vec3(0, std::sin(turn), 0);
    b.Add(Around(angle) * radius + n * tubeRadius, n,
          {static_cast<float>(c) / around, static_cast<float>(row) / tube});
  });
}

void BuildPlane(ShapeBuilder& b, glm::vec3 size) {
  const float x = size.x / 2, z = size.z / 2;
  const glm::vec3 up{0, 1, 0};
  b.Quad(b.Add({-x, 0, -z}, up, {0, 0}), b.Add({x, 0, -z}, up, {1, 0}), b.Add({x, 0, z}, up, {1, 1}),
         b.Add({-x, 0, z}, up, {0, 1}));
}

}  // namespace

void Mesh::Build() {
  if (shape == MeshShape::None) return;
  ShapeBuilder b;
  switch (shape) {
    case MeshShape::None:
      return;
    case MeshShape::Box:
      BuildBox(b, size);
      break;
    case MeshShape::RoundedBox:
      BuildRoundedBox(b, size, cornerRadius, segments);
      break;
    case MeshShape::Sphere:
      BuildRoundedColumn(b, radius, 0.0f, segments);
      break;
    case MeshShape::Capsule:
      BuildRoundedColumn(b, radius, std::max(0.0f, height / 2 - radius), segments);
      break;
    case MeshShape::Cylinder:
      BuildCylinder(b, radius, height, segments);
      break;
    case MeshShape::Cone:
      BuildCone(b, radius, height, segments);
      break;
    case MeshShape::Torus:
      BuildTorus(b, radius, tubeRadius, segments);
      break;
    case MeshShape::Plane:
      BuildPlane(b, size);
      break;
  }
  SetGeometry(b.TakeVertices(), b.TakeIndices());
  shapeRevision_ = Revision();
}

}  // namespace engine
