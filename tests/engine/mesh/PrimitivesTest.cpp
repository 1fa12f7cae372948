/*
 * Checks generated shape meshes against geometric facts instead of stored vertex lists: outer size
 * and centring, unit normals that face outwards, winding that agrees with them, and surfaces
 * without holes. A table of measures drives the first four tests, which build a fresh mesh from
 * each row through Make, so a new row is covered by them without further code. The last two tests
 * leave the table aside: one rebuilds a mesh after a change of radius, the other loads the shape
 * assets through a TestEngine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <memory>
#include <tuple>

#include "engine/mesh/Mesh.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

struct ShapeCase {
  const char* name;
  MeshShape shape;
  glm::vec3 size;
  float radius, height, cornerRadius, tubeRadius;
  // The full extent along each axis, not half of it. The torus row has 2 * (0.5 + 0.2) = 1.4
  // across and 2 * 0.2 = 0.4 in height. The capsule of height 0.4 and radius 0.5 is still 1 high,
  // because its two caps alone take that much.
  glm::vec3 expectedSize;
  // False for the plane: its rim edges belong to a single triangle, so the watertight test has to
  // pass it over.
  bool closed;
};

// Measures chosen unequal per axis so that a swapped axis shows.
const ShapeCase kShapes[] = {
    {"box", MeshShape::Box, {1, 2, 3}, 0.5f, 1, 0.1f, 0.15f, {1, 2, 3}, true},
    {"roundedBox", MeshShape::RoundedBox, {1, 2, 3}, 0.5f, 1, 0.2f, 0.15f, {1, 2, 3}, true},
    {"roundedBoxFullRadius", MeshShape::RoundedBox, {1, 1, 1}, 0.5f, 1, 0.5f, 0.15f, {1, 1, 1}, true},
    {"roundedBoxNoRadius", MeshShape::RoundedBox, {1, 2, 1}, 0.5f, 1, 0.0f, 0.15f, {1, 2, 1}, true},
    {"sphere", MeshShape::Sphere, {1, 1, 1}, 0.7f, 1, 0.1f, 0.15f, {1.4f, 1.4f, 1.4f}, true},
    {"cylinder", MeshShape::Cylinder, {1, 1, 1}, 0.4f, 2, 0.1f, 0.15f, {0.8f, 2, 0.8f}, true},
    {"capsule", MeshShape::Capsule, {1, 1, 1}, 0.3f, 2, 0.1f, 0.15f, {0.6f, 2, 0.6f}, true},
    {"capsuleShorterThanItsCaps", MeshShape::Capsule, {1, 1, 1}, 0.5f, 0.4f, 0.1f, 0.15f, {1, 1, 1}, true},
    {"cone", MeshShape::Cone, {1, 1, 1}, 0.5f, 1.5f, 0.1f, 0.15f, {1, 1.5f, 1}, true},
    {"torus", MeshShape::Torus, {1, 1, 1}, 0.5f, 1, 0.1f, 0.2f, {1.4f, 0.4f, 1.4f}, true},
    {"plane", MeshShape::Plane, {4, 0, 2}, 0.5f, 1, 0.1f, 0.15f, {4, 0, 2}, false},
};

// Build comes last because it generates the geometry from the measures set before it.
std::shared_ptr<Mesh> Make(const ShapeCase& c) {
  auto mesh = std::make_shared<Mesh>();
  mesh->shape = c.shape;
  mesh->size = c.size;
  mesh->radius = c.radius;
  mesh->height = c.height;
  mesh->cornerRadius = c.cornerRadius;
  mesh->tubeRadius = c.tubeRadius;
  mesh->Build();
  return mesh;
}

// The point a vertex normal should point away from: the shape's centre, or for the torus the
// nearest point of the tube's centre line.
glm::vec3 InnerPoint(const ShapeCase& c, glm::vec3 p) {
  if (c.shape == MeshShape::Torus) {
    // Dropping y and scaling to the ring's radius lands on the centre line: with radius 0.5, a
    // vertex at (0.7, 0, 0) gives (0.5, 0, 0), so outwards is +x there. A point on the y axis
    // could not be normalized, but a tube thinner than the radius does not reach it.
    glm::vec3 flat{p.x, 0, p.z};
    return glm::normalize(flat) * c.radius;
  }
  return glm::vec3(0);
}

TEST(MeshPrimitives, BoundsMatchTheMeasures) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    auto mesh = Make(c);
    ASSERT_FALSE(mesh->Indices().empty());
    const MeshBounds& b = mesh->Bounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.Size()[axis], c.expectedSize[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(b.Center()[axis], 0.0f, 1e-4f) << "axis " << axis;
    }
  }
}

TEST(MeshPrimitives, NormalsAreUnitAndPointOutwards) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    auto mesh = Make(c);
    for (const MeshVertex& v : mesh->Vertices()) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      if (c.shape == MeshShape::Plane) {
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
      } else {
        // A positive dot product accepts any angle below 90 degrees, so this finds flipped
        // normals, not slightly tilted ones.
        EXPECT_GT(glm::dot(v.normal, v.position - InnerPoint(c, v.position)), 0.0f)
            << "at " << v.position.x << ", " << v.position.y << ", " << v.position.z;
      }
      EXPECT_GE(v.uv.x, 0.0f);
      EXPECT_LE(v.uv.x, 1.0f);
      EXPECT_GE(v.uv.y, 0.0f);
      EXPECT_LE(v.uv.y, 1.0f);
    }
  }
}

TEST(MeshPrimitives, TrianglesAreWoundWithTheirFrontOutwards) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    auto mesh = Make(c);
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
      const glm::vec3 face = glm::cross(b - a, d - a);
      // The cross product's length is twice the triangle's area. At zero area the winding check
      // below would mean nothing, so this is an ASSERT, which also ends the test for the remaining
      // shapes.
      ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << i / 3;
      // The sum is left unnormalized, as the check needs just its sign.
      const glm::vec3 normal = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
      EXPECT_GT(glm::dot(face, normal), 0.0f) << "triangle " << i / 3;
    }
  }
}

// Welds vertices by position, then counts how many triangles use each undirected edge: a closed
// surface uses each exactly twice, and with consistent winding once in each direction.
TEST(MeshPrimitives, ClosedShapesAreWatertight) {
  for (const ShapeCase& c : kShapes) {
    if (!c.closed) continue;
    SCOPED_TRACE(c.name);
    auto mesh = Make(c);
    std::map<std::tuple<long, long, long>, int> weld;
    std::vector<int> id;
    for (const MeshVertex& v : mesh->Vertices()) {
      // Vertices at one place may be stored several times with different normals or uvs. Rounding
      // to steps of 0.0001 gives them one key: 0.49999 and 0.50001 both become 5000.
      auto key = std::make_tuple(std::lround(v.position.x * 1e4), std::lround(v.position.y * 1e4),
                                 std::lround(v.position.z * 1e4));
      // A new position gets the next free number, while a known one keeps the number it already
      // has.
      auto [it, added] = weld.emplace(key, static_cast<int>(weld.size()));
      id.push_back(it->second);
    }
    std::map<std::pair<int, int>, int> directed;
    const auto& idx = mesh->Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      for (int e = 0; e < 3; ++e) {
        // The modulo closes the triangle: corners 0-1, 1-2, then 2-0.
        const int a = id[idx[i + e]], b = id[idx[i + (e + 1) % 3]];
        ASSERT_NE(a, b) << "an edge of no length in triangle " << i / 3;
        ++directed[{a, b}];
      }
    }
    // Neighbours wound the same way run along their shared edge in opposite directions, so a
    // flipped triangle shows up as a count of 2 and a hole as a missing partner.
    for (const auto& [edge, count] : directed) {
      EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " runs one way twice";
      auto back = directed.find({edge.second, edge.first});
      EXPECT_TRUE(back != directed.end() && back->second == 1)
          << "edge " << edge.first << "-" << edge.second << " has no partner";
    }
  }
}

TEST(MeshPrimitives, EveryRebuildRaisesTheRevision) {
  auto mesh = Mesh::MakeShape(MeshShape::Sphere);
  const auto first = mesh->Revision();
  mesh->radius = 2.0f;
  mesh->Build();
  EXPECT_GT(mesh->Revision(), first);
  // Radius 2 makes a height of 4, which shows that the bounds were refreshed along with the
  // geometry.
  EXPECT_NEAR(mesh->Bounds().Size().y, 4.0f, 1e-4f);
}

TEST(MeshAssets, ShapeFilesLoadWithTheirDefaultMeasures) {
  TestEngine engine;
  TypeRegistry::Register<Mesh>();
  const std::pair<const char*, glm::vec3> files[] = {
      {"meshes/box.json", {1, 1, 1}},
      {"meshes/roundedBox.json", {1, 1, 1}},
      {"meshes/sphere.json", {1, 1, 1}},
      {"meshes/cylinder.json", {1, 1, 1}},
      {"meshes/capsule.json", {1, 2, 1}},
      {"meshes/cone.json", {1, 1, 1}},
      {"meshes/torus.json", {1.3f, 0.3f, 1.3f}},
      {"meshes/plane.json", {10, 0, 10}},
  };
  for (const auto& [path, size] : files) {
    SCOPED_TRACE(path);
    auto mesh = engine.GetAssets().Load<Mesh>(path);
    ASSERT_TRUE(mesh);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(mesh->Bounds().Size()[axis], size[axis], 1e-4f);
  }
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
}  // namespace engine
