// Pairs of convex shapes remember the axis that last kept them apart: bodies that were apart must
// still meet when they come together (from above, from the side, as parts of a compound), and a
// pair pulled apart must let go at once.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/mesh/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

struct Shape {
  engine::MeshShape mesh;
  glm::vec3 scale;
  float halfHeight;  // from the centre to the top (and bottom) when resting upright
};

// Hulls (a squashed sphere, a torus) and the primitives that meet them through the same test.
const Shape kHull{engine::MeshShape::Sphere, {0.8f, 0.4f, 0.8f}, 0.2f};
const Shape kTorus{engine::MeshShape::Torus, {1.0f, 1.0f, 1.0f}, 0.15f};
const Shape kCylinder{engine::MeshShape::Cylinder, {0.6f, 0.5f, 0.6f}, 0.25f};
const Shape kCapsule{engine::MeshShape::Capsule, {0.5f, 0.5f, 0.5f}, 0.25f};
const Shape kCone{engine::MeshShape::Cone, {0.6f, 0.6f, 0.6f}, 0.3f};
const Shape kBox{engine::MeshShape::Box, {0.8f, 0.4f, 0.8f}, 0.2f};

class ConvexPairs : public physicstest::PhysicsScene {
 protected:
  ConvexPairs() { FloorPlane(); }

  engine::RigidBody* Item(const Shape& shape, glm::vec3 position, std::string name = "Item") {
    engine::SceneObject* item = engine.Create(std::move(name));
    item->SetActive(false);
    item->GetTransform().SetPosition(position);
    item->GetTransform().SetLocalScale(shape.scale);
    item->AddComponent<engine::MeshCollider>()->SetMesh(engine::Mesh::MakeShape(shape.mesh));
    auto* body = item->AddComponent<engine::RigidBody>();
    item->SetActive(true);
    return body;
  }
};

TEST_F(ConvexPairs, ABodyDroppedOntoAnotherLandsOnIt) {
  struct Case {
    const char* name;
    Shape below, above;
  };
  const Case cases[] = {
      {"hull on hull", kHull, kHull},       {"torus on hull", kHull, kTorus},
      {"hull on cylinder", kCylinder, kHull}, {"cone on box", kBox, kCone},
      {"capsule on hull", kHull, kCapsule},   {"box on torus", kTorus, kBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RigidBody* below = Item(c.below, {0.0f, c.below.halfHeight, 0.0f}, "Below");
    // Far apart for a while first, so that the pair has an axis that separates it when it falls.
    engine::RigidBody* above = Item(c.above, {0.0f, 2.5f, 0.0f}, "Above");
    engine.StepSeconds(3.0);
    const float gap = above->Position().y - below->Position().y;
    EXPECT_NEAR(gap, c.below.halfHeight + c.above.halfHeight, 0.12f) << "it fell through or bounced off";
    below->Owner().Destroy();
    above->Owner().Destroy();
    engine.Step();
  }
}

TEST_F(ConvexPairs, ABodySlidIntoAnotherPushesIt) {
  for (const Shape* moving : {&kHull, &kCylinder, &kBox}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(moving->mesh)));
    engine::RigidBody* still = Item(kHull, {0.0f, kHull.halfHeight, 0.0f}, "Still");
    engine::RigidBody* mover = Item(*moving, {-3.0f, moving->halfHeight, 0.0f}, "Mover");
    engine.StepSeconds(0.5);
    mover->SetVelocity({6.0f, 0.0f, 0.0f});
    engine.StepSeconds(1.5);
    EXPECT_GT(still->Position().x, 0.2f) << "the mover went through";
    EXPECT_LT(mover->Position().x, still->Position().x);
    still->Owner().Destroy();
    mover->Owner().Destroy();
    engine.Step();
  }
}

TEST_F(ConvexPairs, ACompoundsPartsMeetAHull) {
  // Two boxes side by side under one body: the hull dropped on either part rests on it.
  engine::SceneObject* bench = engine.Create("Bench");
  bench->GetTransform().SetPosition({0.0f, 0.2f, 0.0f});
  auto* benchBody = bench->AddComponent<engine::RigidBody>();
  for (float x : {-0.6f, 0.6f}) {
    engine::SceneObject* leg = engine.Create("Part", bench);
    leg->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    leg->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.4f, 0.8f});
  }
  engine::RigidBody* left = Item(kHull, {-0.6f, 2.0f, 0.0f}, "Left");
  engine::RigidBody* right = Item(kHull, {0.6f, 3.0f, 0.0f}, "Right");
  engine.StepSeconds(3.0);
  for (engine::RigidBody* hull : {left, right}) {
    EXPECT_NEAR(hull->Position().y - benchBody->Position().y, 0.2f + kHull.halfHeight, 0.05f) << hull->Owner().Name();
  }
}

TEST_F(ConvexPairs, APairPulledApartLetsGoAtOnce) {
  engine::RigidBody* below = Item(kHull, {0.0f, kHull.halfHeight, 0.0f}, "Below");
  engine::RigidBody* above = Item(kHull, {0.0f, 0.7f, 0.0f}, "Above");
  engine.StepSeconds(2.0);
  ASSERT_NEAR(above->Position().y, 3.0f * kHull.halfHeight, 0.05f);
  // Lifted 6 cm: their bounds still overlap but the shapes do not touch, so the next step is a
  // free fall, without a push from the contacts they had. Straight up, so that it lands on the
  // top again (landing off the top, it rolls off).
  above->Owner().GetTransform().SetPosition(above->Position() + glm::vec3(0.0f, 0.06f, 0.0f));
  above->WakeUp();
  Physics().StepOnce();
  const float dt = static_cast<float>(engine.GetWorld().GetClock().FixedDeltaTime());
  EXPECT_NEAR(above->Velocity().y, -9.81f * dt, 0.01f);
  physicstest::ExpectNear(below->Velocity(), glm::vec3(0.0f), 0.01f);
  // It falls the few centimetres back and rests there again.
  engine.StepSeconds(2.0);
  EXPECT_NEAR(above->Position().y, 3.0f * kHull.halfHeight, 0.05f);
}

}  // namespace
