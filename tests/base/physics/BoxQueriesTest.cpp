// Boxes from box colliders, and the box queries forwarding to the physics world with their defaults.
#include <gtest/gtest.h>

#include <array>

#include "base/physics/BoxColliderExtensions.h"
#include "base/physics/PhysicsHelper.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestEngine.h"

namespace {

using Tovik::Base::Box;
using Tovik::Base::PhysicsHelper;

// The local centre is scaled before the position is added: (0,1,0) times (1,3,1) is (0,3,0), plus
// (5,0,0) gives (5,3,0). Half of the size is (1,1,1), which scales to (1,3,1).
TEST(WorldBox, ABoxColliderBecomesItsWorldBoxThroughPositionScaleAndCentre) {
  engine::TestEngine engine;
  engine::SceneObject* object = engine.Create("Crate");
  object->GetTransform().SetPosition({5, 0, 0});
  object->GetTransform().SetLocalScale({1, 3, 1});
  auto* collider = object->AddComponent<engine::BoxCollider>();
  collider->SetSize({2, 2, 2});
  collider->SetCenter({0, 1, 0});
  auto box = Tovik::Base::BoxColliderExtensions::GetWorldBox(*collider);
  EXPECT_EQ(box->center, glm::vec3(5, 3, 0));
  EXPECT_EQ(box->halfExtents, glm::vec3(1, 3, 1));
  // glm takes w first, so this is the identity rotation.
  EXPECT_EQ(box->rotation, glm::quat(1, 0, 0, 0));
}

// Two walls ahead of a box at the origin along +z: one on layer 2, one on layer 8 further on.
class BoxQueries : public ::testing::Test {
 protected:
  BoxQueries() {
    engine::RegisterPhysicsTypes();
    ignored = Wall("Ignored", 3.0f, 2);
    far = Wall("Far", 6.0f, 8);
    engine.Step();
  }
  engine::SceneObject* Wall(const char* name, float z, int layer) {
    engine::SceneObject* wall = engine.Create(name);
    wall->SetLayer(layer);
    wall->GetTransform().SetPosition({0, 0, z});
    // The walls are 0.5 deep, so their front faces lie 0.25 before their centres, at z 2.75 and
    // 5.75. The distances in the casts follow from this.
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.5f});
    return wall;
  }
  engine::TestEngine engine;
  engine::SceneObject* ignored = nullptr;
  engine::SceneObject* far = nullptr;
  Box box{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
};

TEST_F(BoxQueries, ACastWithTheDefaultMaskPassesLayerTwoAndHitsWhatLiesBehind) {
  engine::RayHit hit;
  // The box reaches 0.5 ahead of its centre, so it travels 5.75 - 0.5 = 5.25 to the far wall. It
  // passes the nearer wall, whose layer the default mask leaves out.
  ASSERT_TRUE(PhysicsHelper::BoxCast(box, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->Owner(), far);
  EXPECT_NEAR(hit.distance, 5.25f, 0.05f);  // the box's front face meets the far wall's front face
  // A mask of -1 has all bits set, layer 2 included, so the nearer wall now stops the cast first.
  ASSERT_TRUE(PhysicsHelper::BoxCast(box, {0, 0, 1}, hit, 100.0f, engine::LayerMask{-1}));
  EXPECT_EQ(&hit.collider->Owner(), ignored);
  // The nearer wall would be met after 2.25, within the reach of 4, so the miss also shows that
  // the default mask still applies when a distance is given.
  EXPECT_FALSE(PhysicsHelper::BoxCast(box, {0, 0, 1}, hit, 4.0f));  // the far wall is beyond reach
  EXPECT_EQ(PhysicsHelper::BoxCastAll(box, {0, 0, 1}).size(), 1u);
  std::array<engine::RayHit, 4> results;
  EXPECT_EQ(PhysicsHelper::BoxCastNonAlloc(box, {0, 0, 1}, results, 100.0f, engine::LayerMask{-1}), 2);
}

TEST_F(BoxQueries, OverlapsSeeEveryLayerByDefaultWhileTheCheckLeavesOutLayerTwo) {
  // This box spans z 2.5 to 3.5 and touches only the nearer wall; the far one starts at 5.75. The
  // same box is therefore seen by the overlaps and missed by the check purely because of their
  // default masks.
  const Box atIgnoredWall({0, 0, 3}, {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(PhysicsHelper::OverlapBox(atIgnoredWall).size(), 1u);
  std::array<engine::Collider*, 2> results{};
  EXPECT_EQ(PhysicsHelper::OverlapBoxNonAlloc(atIgnoredWall, results), 1);
  EXPECT_EQ(&results[0]->Owner(), ignored);
  EXPECT_FALSE(PhysicsHelper::CheckBox(atIgnoredWall));
  EXPECT_TRUE(PhysicsHelper::CheckBox(Box({0, 0, 6}, {0.5f, 0.5f, 0.5f})));
}

TEST_F(BoxQueries, ABoxColliderQueriesAsItsWorldBox) {
  engine::SceneObject* probe = engine.Create("Probe");
  probe->GetTransform().SetPosition({0, 0, 6});
  auto* collider = probe->AddComponent<engine::BoxCollider>();
  collider->SetTrigger(true);
  engine.Step();
  // The collider is passed in place of a box, and the query uses its world box at z 6. The mask
  // admits layer 8 alone, which is the far wall's layer.
  EXPECT_TRUE(PhysicsHelper::CheckBox(*collider, engine::LayerMask{1 << 8}));
}

}  // namespace
