#include <gtest/gtest.h>

#include "base/math/PositionAndRotation.h"
#include "base/math/Prs.h"

namespace {

using Tovik::Base::PositionAndRotation;
using Tovik::Base::Prs;

TEST(PoseSnapshots, DefaultIsTheUntouchedPoseAndConstructorsStoreTheirValues) {
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(Prs(), Prs(glm::vec3(0.0f), identity, glm::vec3(1.0f)));
  EXPECT_EQ(PositionAndRotation(), PositionAndRotation(glm::vec3(0.0f), identity));

  const glm::vec3 position(1.0f, -2.0f, 3.0f);
  const glm::quat rotation(0.5f, 0.5f, 0.5f, 0.5f);
  const glm::vec3 scale(2.0f, 2.0f, 0.5f);
  const Prs prs(position, rotation, scale);
  EXPECT_EQ(prs.position, position);
  EXPECT_EQ(prs.rotation, rotation);
  EXPECT_EQ(prs.scale, scale);
  const PositionAndRotation pose(position, rotation);
  EXPECT_EQ(pose.position, position);
  EXPECT_EQ(pose.rotation, rotation);
}

}  // namespace
