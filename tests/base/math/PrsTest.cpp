/*
 * Checks two snapshots of a pose, one with position and rotation and one that adds scale, made
 * from plain values or read from a live transform. The fixture builds a parent and a child with
 * different turns and scales, so that local and world readings cannot be confused. The two
 * snapshot types must agree on position and rotation in either space.
 */
#include <gtest/gtest.h>

#include "base/math/PositionAndRotation.h"
#include "base/math/Prs.h"
#include "engine/core/Math.h"
#include "engine/testing/TestEngine.h"

namespace {

using Tovik::Base::PositionAndRotation;
using Tovik::Base::Prs;
using Tovik::Base::Space;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Compares the angle between the turns, because q and -q are the same turn with different
// components.
void ExpectSameTurn(glm::quat actual, glm::quat expected) {
  EXPECT_LT(engine::Math::Angle(actual, expected), 0.01f);
}

TEST(PoseSnapshots, DefaultIsTheUntouchedPoseAndConstructorsStoreTheirValues) {
  // The glm constructor takes w first, so this is no turn at all.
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

// Base at (10, 0, 0), turned 90 degrees about y, scale 2; Arm below it at local (0, 1, 1), turned
// 90 degrees about x, scale (1, 3, 1).
class PoseFromTransform : public ::testing::Test {
 protected:
  PoseFromTransform() {
    engine::Transform& base = engine.Create("Base")->GetTransform();
    base.SetLocalPosition({10.0f, 0.0f, 0.0f});
    base.SetLocalRotation(engine::Math::AngleAxis(90.0f, {0.0f, 1.0f, 0.0f}));
    base.SetLocalScale(glm::vec3(2.0f));
    // Arm is created under Base, so its local values below are relative to Base's position, turn
    // and scale.
    arm = &engine.Create("Arm", &base.Owner())->GetTransform();
    arm->SetLocalPosition({0.0f, 1.0f, 1.0f});
    arm->SetLocalRotation(engine::Math::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}));
    arm->SetLocalScale({1.0f, 3.0f, 1.0f});
  }

  // The test framework builds a new fixture for each test, so changes to one scene do not reach
  // the next. The arm pointer refers into this engine's scene.
  engine::TestEngine engine;
  engine::Transform* arm = nullptr;
};

TEST_F(PoseFromTransform, SelfTakesTheLocalValues) {
  const Prs prs(*arm, Space::Self);
  // Local values are read back as they were set, so exact comparison holds here, unlike for the
  // computed world values.
  EXPECT_EQ(prs.position, glm::vec3(0.0f, 1.0f, 1.0f));
  EXPECT_EQ(prs.rotation, arm->LocalRotation());
  EXPECT_EQ(prs.scale, glm::vec3(1.0f, 3.0f, 1.0f));
  const PositionAndRotation pose(*arm, Space::Self);
  EXPECT_EQ(pose.position, prs.position);
  EXPECT_EQ(pose.rotation, prs.rotation);
}

TEST_F(PoseFromTransform, WorldTakesTheWorldValuesAndTheLossyScale) {
  // Local (0, 1, 1) scaled by 2 is (0, 2, 2); the quarter turn about y takes +z to +x.
  const glm::vec3 worldPosition(12.0f, 2.0f, 0.0f);
  // The parent's turn stands on the left, so the child's turn applies first. The two do not
  // commute, and swapping them would give another rotation.
  const glm::quat worldRotation =
      engine::Math::AngleAxis(90.0f, {0.0f, 1.0f, 0.0f}) * engine::Math::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f});
  const Prs prs(*arm, Space::World);
  ExpectNear(prs.position, worldPosition);
  ExpectSameTurn(prs.rotation, worldRotation);
  // The scales multiply by component: 2 * 1, 2 * 3 and 2 * 1. Base scales evenly, so there is no
  // shear that a plain vector could not hold.
  ExpectNear(prs.scale, {2.0f, 6.0f, 2.0f});
  const PositionAndRotation pose(*arm, Space::World);
  ExpectNear(pose.position, worldPosition);
  ExpectSameTurn(pose.rotation, worldRotation);
}

}  // namespace
