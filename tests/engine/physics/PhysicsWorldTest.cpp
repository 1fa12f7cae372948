// The physics world: query masks and defaults, triggers, the layer matrix, and hit lists.
#include <gtest/gtest.h>

#include <array>

#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::LayerMask;
using engine::TriggerQuery;

// Checks what ray casts, box casts, box checks and overlaps find in a fixed row of boxes, and how
// the layer matrix decides whether bodies collide. The query tests share one fixture that lines
// boxes up along +z, so a hit's distance tells which box stopped the cast. The matrix tests build
// their own floor and crate and let the simulation run. Layer masks hold one bit per layer, so
// layer 2 becomes the value 4.
LayerMask Only(int layer) { return LayerMask{static_cast<std::int32_t>(1u << layer)}; }

// The boxes are unit cubes, so their near faces are half a metre before their centres: at z = 2.5,
// 5.5 and 8.5. The origin lies outside them, so a cast from there starts in free space.
class PhysicsQueries : public physicstest::PhysicsScene {
 protected:
  // Along +z from the origin: a box on layer 2 at z = 3, one on layer 4 (with a body above it) at
  // z = 6, one on layer 7 at z = 9.
  void SetUp() override {
    StaticBox("Two", {0, 0, 3}, 2);
    engine::SceneObject* holder = engine.Create("Holder");
    holder->GetTransform().SetPosition({0, 0, 6});
    holderBody = holder->AddComponent<engine::RigidBody>();
    holderBody->SetKinematic(true);
    // The box has no body of its own, so a hit on it must look up the parents to report the
    // holder's body. It gets no position either and stands where its parent is, at z = 6.
    engine::SceneObject* four = engine.Create("Four", holder);
    four->SetLayer(4);
    fourBox = four->AddComponent<engine::BoxCollider>();
    StaticBox("Seven", {0, 0, 9}, 7);
  }

  const engine::Ray ahead{{0, 0, 0}, {0, 0, 1}};
  engine::RigidBody* holderBody = nullptr;
  engine::BoxCollider* fourBox = nullptr;
};

TEST_F(PhysicsQueries, ARayWithAOneLayerMaskHitsOnlyThatLayerAndReportsTheAncestorsBody) {
  struct Case {
    const char* name;
    LayerMask mask;
    const char* expected;  // null: no hit
    float distance;
  };
  // The distances are centre minus 0.5. The default mask row matters most: the box on layer 2 is
  // nearer, yet the ray must pass it and report the next one at 6 - 0.5 = 5.5.
  const Case cases[] = {
      {"layer 2 only", Only(2), "Two", 2.5f},
      {"layer 4 only", Only(4), "Four", 5.5f},
      {"layer 7 only", Only(7), "Seven", 8.5f},
      {"an empty layer", Only(9), nullptr, 0.0f},
      {"default mask skips layer 2", engine::kDefaultQueryMask, "Four", 5.5f},
      {"every layer", engine::kAllLayers, "Two", 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RayHit hit;
    const bool any = Physics().RayCast(ahead, hit, engine::kInfiniteDistance, c.mask);
    ASSERT_EQ(any, c.expected != nullptr);
    // Must come before the checks below, which read the hit and build a string from the expected
    // name, null in the row without a hit.
    if (!any) continue;
    EXPECT_EQ(hit.collider->Owner().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The comparison goes through std::string so that it compares the text and not two pointers.
    // The other two boxes are static, so their hits carry no body.
    EXPECT_EQ(hit.body, c.expected == std::string("Four") ? holderBody : nullptr);
  }
  engine::RayHit hit;
  // No mask is given, so the box on layer 2 is skipped, and the next face at 5.5 lies beyond the
  // reach of 5.
  EXPECT_FALSE(Physics().RayCast(ahead, hit, 5.0f)) << "out of reach";
}

TEST_F(PhysicsQueries, CastsAndChecksSkipLayerTwoByDefaultWhileOverlapsSeeEveryLayer) {
  const glm::vec3 half{0.25f, 0.25f, 0.25f};
  engine::RayHit hit;
  ASSERT_TRUE(Physics().BoxCast({0, 0, 0}, half, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, fourBox);
  EXPECT_EQ(hit.body, holderBody);
  // The cast box touches with its front face, 0.25 ahead of its centre, so it travels 6 - 0.5 -
  // 0.25 = 5.25.
  EXPECT_NEAR(hit.distance, 5.25f, 0.01f);
  ASSERT_TRUE(
      Physics().BoxCast({0, 0, 0}, half, {0, 0, 1}, hit, glm::quat(1, 0, 0, 0), 100.0f, engine::kAllLayers));
  EXPECT_EQ(hit.collider->Owner().Name(), "Two");

  EXPECT_FALSE(Physics().BoxCheck({0, 0, 3}, half)) << "layer 2 is not checked by default";
  EXPECT_TRUE(Physics().BoxCheck({0, 0, 3}, half, glm::quat(1, 0, 0, 0), engine::kAllLayers));
  // The same place and size as the check above, again without a mask, but here the default
  // includes layer 2.
  std::vector<engine::Collider*> found = Physics().BoxOverlap({0, 0, 3}, half);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->Owner().Name(), "Two");
}

TEST_F(PhysicsQueries, HitListsComeNearestFirstAndFitTheCallersArray) {
  std::vector<engine::RayHit> all = Physics().RayCastAll(ahead, 100.0f, engine::kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->Owner().Name(), "Two");
  EXPECT_EQ(all[1].collider, fourBox);
  EXPECT_EQ(all[2].collider->Owner().Name(), "Seven");

  // Smaller than the three possible hits on purpose: the count must stop at the array's size, and
  // the hits kept must be the nearest.
  std::array<engine::RayHit, 2> two;
  ASSERT_EQ(Physics().RayCastInto(ahead, two, 100.0f, engine::kAllLayers), 2);
  EXPECT_EQ(two[0].collider->Owner().Name(), "Two");
  EXPECT_EQ(two[1].collider, fourBox);

  std::vector<engine::RayHit> boxes =
      Physics().BoxCastAll({0, 0, 0}, {0.1f, 0.1f, 0.1f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 100.0f);
  // Two and not three, because the call leaves the mask at its default, which skips layer 2.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].collider, fourBox);
  EXPECT_EQ(boxes[1].collider->Owner().Name(), "Seven");

  std::array<engine::Collider*, 4> overlapped{};
  // The box reaches from z = 6 - 3.2 = 2.8 to 9.2 and so cuts into all three boxes, the nearest of
  // which ends at 3.5 and the farthest of which begins at 8.5. The array has room for four, so the
  // result is the number found and not the capacity.
  EXPECT_EQ(Physics().BoxOverlapInto({0, 0, 6}, {0.5f, 0.5f, 3.2f}, overlapped), 3);
}

TEST_F(PhysicsQueries, TriggersAreHitOrNotPerTriggerQuery) {
  engine::SceneObject* gate = StaticBox("Gate", {0, 0, 1}, 0);
  gate->GetComponent<engine::BoxCollider>()->SetTrigger(true);
  struct Case {
    const char* name;
    bool global;
    TriggerQuery query;
    bool hitsGate;
  };
  const Case cases[] = {
      {"global on", true, TriggerQuery::UseGlobal, true},
      {"global off", false, TriggerQuery::UseGlobal, false},
      {"ignore beats global on", true, TriggerQuery::Ignore, false},
      {"collide beats global off", false, TriggerQuery::Collide, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Physics().SetQueriesHitTriggers(c.global);
    engine::RayHit hit;
    // The ray hits something in each row: when the gate is ignored, it goes on to the box on layer
    // 4. The name of the hit therefore decides, not whether there was one.
    ASSERT_TRUE(Physics().RayCast(ahead, hit, 100.0f, engine::kDefaultQueryMask, c.query));
    EXPECT_EQ(hit.collider->Owner().Name() == "Gate", c.hitsGate);
    // Only the gate, from z = 0.5 to 1.5, reaches this small box, so here a plain yes or no is
    // enough.
    EXPECT_EQ(Physics().BoxCheck({0, 0, 1}, {0.1f, 0.1f, 0.1f}, glm::quat(1, 0, 0, 0),
                                 engine::kDefaultQueryMask, c.query),
              c.hitsGate);
  }
}

class LayerMatrix : public physicstest::PhysicsScene {};

TEST_F(LayerMatrix, LayersThatDoNotCollideLetABodyFallThrough) {
  struct Case {
    const char* name;
    bool collide;
    bool restsOnFloor;
  };
  const Case cases[] = {{"colliding layers", true, true}, {"layers kept apart", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* floor = Floor(9);
    Physics().SetLayersCollide(8, 9, c.collide);
    // Read with the layers swapped from the order they were set in.
    EXPECT_EQ(Physics().LayersCollide(9, 8), c.collide) << "the matrix is symmetric";
    EXPECT_TRUE(Physics().LayersCollide(8, 8));
    engine::RigidBody* crate = Crate({0, 1, 0});
    // The crate was made before it got this layer, so the body must follow a later change of
    // layer.
    crate->Owner().SetLayer(8);
    engine.StepSeconds(1.5);
    // A resting unit crate has its centre at 0.5, just above the limit of 0.4; one that falls
    // through is far below it by now.
    EXPECT_EQ(crate->GetTransform().Position().y > 0.4f, c.restsOnFloor);
    crate->Owner().Destroy();
    floor->Destroy();
    // Runs a frame after the destroys so that the next row starts without this row's floor and
    // crate.
    engine.Step();
  }
}

TEST_F(LayerMatrix, LayersOutOfRangeAreRefusedWithAnError) {
  Physics().SetLayersCollide(3, 32, false);
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Error,
                                    "PhysicsWorld::SetLayersCollide(): layers must be 0 to 31"));
  // Layer 31 is the last valid one, and the refused call must not have changed its pair with layer
  // 3. Asking about layer 32 answers false.
  EXPECT_TRUE(Physics().LayersCollide(3, 31));
  EXPECT_FALSE(Physics().LayersCollide(3, 32));
}

}  // namespace
