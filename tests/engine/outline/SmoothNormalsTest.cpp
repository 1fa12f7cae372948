#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/outline/src/SmoothNormals.h"

namespace engine {
namespace {

// Grown along these normals, the faces meeting at a corner move together and the shell stays closed.
TEST(SmoothNormalCopy, EveryCornerOfABoxGetsOneDiagonalNormal) {
  auto box = Mesh::MakeShape(MeshShape::Box);
  auto copy = outline::MakeSmoothNormalCopy(*box);
  ASSERT_EQ(copy->Vertices().size(), box->Vertices().size());
  EXPECT_EQ(copy->Indices(), box->Indices());
  for (const MeshVertex& v : copy->Vertices()) {
    const glm::vec3 outwards = glm::normalize(v.position);  // the box's corners are its vertices
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_GT(glm::dot(v.normal, outwards), 0.999f)
        << v.position.x << " " << v.position.y << " " << v.position.z;
  }
}

TEST(SmoothNormalCopy, AlreadySmoothNormalsAreKept) {
  auto sphere = Mesh::MakeShape(MeshShape::Sphere);
  auto copy = outline::MakeSmoothNormalCopy(*sphere);
  for (std::size_t i = 0; i < sphere->Vertices().size(); ++i) {
    const glm::vec3 n = glm::normalize(sphere->Vertices()[i].normal);
    const float d = glm::dot(copy->Vertices()[i].normal, n);
    // The poles' and seam's duplicates agree already, so each keeps its direction.
    EXPECT_GT(d, 0.99f) << "vertex " << i;
  }
}

TEST(SmoothNormalCopy, TheTwoSidesOfAThinSheetKeepTheirOwnNormals) {
  // Two triangles on one spot facing away from each other: their mean would be no direction.
  const MeshVertex up{{0, 0, 0}, {0, 1, 0}, {}};
  const MeshVertex down{{0, 0, 0}, {0, -1, 0}, {}};
  Mesh sheet;
  sheet.SetGeometry({up,
                     {{1, 0, 0}, {0, 1, 0}, {}},
                     {{0, 0, 1}, {0, 1, 0}, {}},
                     down,
                     {{1, 0, 0}, {0, -1, 0}, {}},
                     {{0, 0, 1}, {0, -1, 0}, {}}},
                    {0, 1, 2, 3, 5, 4});
  auto copy = outline::MakeSmoothNormalCopy(sheet);
  EXPECT_EQ(copy->Vertices()[0].normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(copy->Vertices()[3].normal, glm::vec3(0, -1, 0));
}

}  // namespace
}  // namespace engine
