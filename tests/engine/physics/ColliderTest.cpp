// Colliders: which body they belong to, compound bodies made of children, scale, and mesh hulls.
#include <gtest/gtest.h>

#include "engine/mesh/MeshSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using physicstest::ExpectNear;

class ShapeSource final : public engine::MeshSource {
  M3D_TYPE(ShapeSource, engine::MeshSource)

 public:
  std::shared_ptr<engine::Mesh> SourceMesh() const override { return mesh; }
  std::shared_ptr<engine::Mesh> mesh;
};

class Colliders : public physicstest::PhysicsScene {
 protected:
  /// What a ray straight down at x, z meets first.
  engine::RayHit DownAt(float x, float z) {
    engine::RayHit hit;
    Physics().RayCast({{x, 50.0f, z}, {0.0f, -1.0f, 0.0f}}, hit);
    return hit;
  }
};

TEST_F(Colliders, CollidersOfChildrenActAsOneBodyAndMoveToTheNextBodyUpWhenItGoes) {
  Floor();
  engine::SceneObject* cart = engine.Create("Cart");
  auto* cartBody = cart->AddComponent<engine::RigidBody>();
  cartBody->SetUseGravity(false);
  engine::SceneObject* wagon = engine.Create("Wagon", cart);
  wagon->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
  auto* wagonBody = wagon->AddComponent<engine::RigidBody>();
  engine::SceneObject* left = engine.Create("Left", wagon);
  left->GetTransform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
  auto* leftBox = left->AddComponent<engine::BoxCollider>();
  engine::SceneObject* right = engine.Create("Right", wagon);
  right->GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  auto* rightBox = right->AddComponent<engine::BoxCollider>();

  EXPECT_EQ(leftBox->AttachedBody(), wagonBody);
  EXPECT_EQ(rightBox->AttachedBody(), wagonBody);
  EXPECT_EQ(DownAt(2.0f, 0.0f).body, wagonBody);
  engine.StepSeconds(3.0);
  // The two boxes landed as one rigid piece: both rest on the floor, still 4 m apart.
  ExpectNear(left->GetTransform().Position(), {-2.0f, 0.5f, 0.0f}, 0.05f);
  ExpectNear(right->GetTransform().Position(), {2.0f, 0.5f, 0.0f}, 0.05f);
  EXPECT_NEAR(wagon->GetTransform().Position().y, 0.5f, 0.05f);

  engine::Destroy(*wagonBody);
  engine.Step();
  EXPECT_EQ(leftBox->AttachedBody(), cartBody);
  EXPECT_EQ(rightBox->AttachedBody(), cartBody);
  engine::RayHit hit = DownAt(-2.0f, 0.0f);
  EXPECT_EQ(hit.collider, leftBox);
  EXPECT_EQ(hit.body, cartBody);

  cart->GetComponent<engine::RigidBody>()->SetEnabled(false);
  EXPECT_EQ(leftBox->AttachedBody(), nullptr) << "no body left above: static";
  EXPECT_EQ(DownAt(-2.0f, 0.0f).collider, leftBox);
  EXPECT_EQ(DownAt(-2.0f, 0.0f).body, nullptr);
  cartBody->SetEnabled(true);
  EXPECT_EQ(leftBox->AttachedBody(), cartBody) << "a body enabled again takes its colliders back";
}

TEST_F(Colliders, AColliderListedBeforeItsBodyOnTheObjectStillJoinsIt) {
  engine::SceneObject* crate = engine.Create("Crate");
  auto* box = crate->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(box->AttachedBody(), nullptr);
  auto* body = crate->AddComponent<engine::RigidBody>();
  EXPECT_EQ(box->AttachedBody(), body);
}

TEST_F(Colliders, SizesFollowTheObjectsScaleAndCentre) {
  struct Case {
    const char* name;
    glm::vec3 scale;
    glm::vec3 center;
    float expectedTop;
  };
  const Case cases[] = {
      {"unit box", {1, 1, 1}, {0, 0, 0}, 0.5f},
      {"scaled box", {1, 3, 1}, {0, 0, 0}, 1.5f},
      {"centre moved by scale", {1, 2, 1}, {0, 1, 0}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* box = engine.Create("Box");
    box->GetTransform().SetLocalScale(c.scale);
    box->AddComponent<engine::BoxCollider>()->SetCenter(c.center);
    engine::RayHit hit = DownAt(0.0f, 0.0f);
    EXPECT_NEAR(hit.point.y, c.expectedTop, 1e-3f);
    ExpectNear(hit.normal, {0.0f, 1.0f, 0.0f}, 1e-4f);
    EXPECT_NEAR(hit.distance, 50.0f - c.expectedTop, 1e-3f);
    box->Destroy();
    engine.Step();
  }
}

TEST_F(Colliders, SphereAndCapsuleReachAsFarAsTheirMeasures) {
  engine::SceneObject* ball = engine.Create("Ball");
  ball->GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.75f);
  engine::SceneObject* pill = engine.Create("Pill");
  pill->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
  auto* capsule = pill->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.25f);
  capsule->SetHeight(2.0f);
  EXPECT_NEAR(DownAt(-3.0f, 0.0f).point.y, 0.75f, 1e-3f);
  EXPECT_NEAR(DownAt(3.0f, 0.0f).point.y, 1.0f, 1e-3f);
  capsule->SetDirection(engine::CapsuleAxis::X);
  EXPECT_NEAR(DownAt(3.0f, 0.0f).point.y, 0.25f, 1e-3f);
  EXPECT_NEAR(DownAt(3.9f, 0.0f).point.y, 0.2f, 1e-3f) << "the cap ends at x = 4";
}

TEST_F(Colliders, AMeshColliderBuildsASimplifiedHullFromItsOwnMeshOrTheObjectsMeshSource) {
  engine::SceneObject* rock = engine.Create("Rock");
  auto* source = rock->AddComponent<ShapeSource>();
  source->mesh = engine::Mesh::MakeShape(engine::MeshShape::Sphere);
  auto* hull = rock->AddComponent<engine::MeshCollider>();
  EXPECT_GT(hull->HullPointCount(), 4);
  EXPECT_LE(hull->HullPointCount(), engine::MeshCollider::kMaxHullPoints + 20);
  EXPECT_NEAR(DownAt(0.0f, 0.0f).point.y, 0.5f, 0.03f);

  hull->SetMesh(engine::Mesh::MakeShape(engine::MeshShape::Box, {2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(hull->HullPointCount(), 8);
  EXPECT_NEAR(DownAt(0.9f, 0.9f).point.y, 1.0f, 0.02f) << "its own mesh wins";
}

TEST_F(Colliders, AMeshColliderWithoutAMeshWarnsAndIsNoShape) {
  engine::SceneObject* nothing = engine.Create("Nothing");
  auto* hull = nothing->AddComponent<engine::MeshCollider>();
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Warning, "MeshCollider::BuildShape(): Nothing has no mesh"));
  EXPECT_EQ(hull->HullPointCount(), 0);
  EXPECT_EQ(DownAt(0.0f, 0.0f).collider, nullptr);
}

TEST_F(Colliders, MovingAStaticColliderByCodeMovesItForQueries) {
  engine::SceneObject* wall = StaticBox("Wall", {0.0f, 0.0f, 0.0f});
  wall->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  EXPECT_EQ(DownAt(0.0f, 0.0f).collider, nullptr);
  EXPECT_NE(DownAt(10.0f, 0.0f).collider, nullptr);
}

}  // namespace
