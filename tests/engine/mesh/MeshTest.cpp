// Replacing a mesh's geometry, as meshes rebuilt every frame do.
#include <gtest/gtest.h>

#include <vector>

#include "engine/mesh/Mesh.h"

namespace engine {
namespace {

std::vector<MeshVertex> Corners(float size) {
  return {{{0, 0, 0}}, {{size, 0, 0}}, {{size, size, 0}}, {{0, size, 0}}};
}

TEST(MeshGeometry, AnExchangeTakesTheNewListsAndHandsTheOldOnesBack) {
  Mesh mesh;
  mesh.SetGeometry(Corners(1.0f), {0, 1, 2, 0, 2, 3}, {{0, 3}, {3, 3}});
  const std::uint64_t revision = mesh.Revision();

  std::vector<MeshVertex> vertices = Corners(2.0f);
  vertices.push_back({{-1, -1, -1}});
  std::vector<std::uint32_t> indices{0, 1, 2};
  const MeshVertex* storage = vertices.data();
  mesh.ExchangeGeometry(vertices, indices);

  EXPECT_EQ(mesh.Vertices().size(), 5u);
  EXPECT_EQ(mesh.Vertices().data(), storage);  // taken over, not copied
  EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 1, 2}));
  ASSERT_EQ(mesh.Submeshes().size(), 1u);  // the new list is one range, whatever there was before
  EXPECT_EQ(mesh.Submeshes()[0].indexCount, 3u);
  EXPECT_EQ(mesh.Bounds().min, glm::vec3(-1.0f));
  EXPECT_EQ(mesh.Bounds().max, glm::vec3(2.0f, 2.0f, 0.0f));
  EXPECT_GT(mesh.Revision(), revision);

  EXPECT_EQ(vertices.size(), 4u);  // the previous geometry, to be refilled
  EXPECT_EQ(indices.size(), 6u);

  vertices.clear();
  indices.clear();
  mesh.ExchangeGeometry(vertices, indices);
  EXPECT_TRUE(mesh.Vertices().empty());
  EXPECT_TRUE(mesh.Submeshes().empty());
}

}  // namespace
}  // namespace engine
