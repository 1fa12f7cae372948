// Floor colliders: things come to rest on the top face (not in it), only over the box, and queries
// meet the top face inside the box only.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/physics/FloorCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using physicstest::ExpectNear;

class FloorColliders : public physicstest::PhysicsScene {
 protected:
  /// A floor laid out as the board lays out its tray: a unit floor collider on a scaled object,
  /// its top face at y = top, reaching 3 m to either side along x and z.
  engine::FloorCollider* Tray(float top = 0.0f) {
    engine::SceneObject* floor = engine.Create("Tray Floor");
    floor->GetTransform().SetPosition({0.0f, top - 0.25f, 0.0f});
    floor->GetTransform().SetLocalScale({6.0f, 0.5f, 6.0f});
    return floor->AddComponent<engine::FloorCollider>();
  }

  /// A dynamic body at `position` whose shape is the procedural mesh `shape` scaled by `scale`.
  engine::RigidBody* Item(engine::MeshShape shape, glm::vec3 scale, glm::vec3 position) {
    engine::SceneObject* item = engine.Create("Item");
    item->SetActive(false);
    item->GetTransform().SetPosition(position);
    item->GetTransform().SetLocalScale(scale);
    item->AddComponent<engine::MeshCollider>()->SetMesh(engine::Mesh::MakeShape(shape));
    auto* body = item->AddComponent<engine::RigidBody>();
    item->SetActive(true);
    return body;
  }

  engine::RayHit Down(float x, float z) {
    engine::RayHit hit;
    Physics().RayCast({{x, 20.0f, z}, {0.0f, -1.0f, 0.0f}}, hit);
    return hit;
  }
};

TEST_F(FloorColliders, ThingsComeToRestOnTheTopFaceAndSleep) {
  struct Case {
    const char* name;
    engine::MeshShape shape;
    glm::vec3 scale;
    float restingCentre;  // height of the centre above the top face when resting on it
    bool hull = false;
  };
  // Primitives and hulls, each resting on its lowest face, pole or ring.
  const Case cases[] = {
      {"box", engine::MeshShape::Box, {0.8f, 0.6f, 0.8f}, 0.3f},
      {"rounded box", engine::MeshShape::RoundedBox, {0.7f, 0.7f, 0.7f}, 0.35f},
      {"sphere", engine::MeshShape::Sphere, {0.7f, 0.7f, 0.7f}, 0.35f},
      {"cylinder", engine::MeshShape::Cylinder, {0.6f, 0.5f, 0.6f}, 0.25f},
      {"cone", engine::MeshShape::Cone, {0.6f, 0.6f, 0.6f}, 0.3f},
      {"squashed sphere (hull)", engine::MeshShape::Sphere, {1.0f, 0.4f, 1.0f}, 0.2f, true},
      {"torus (hull with a flat ring of points)", engine::MeshShape::Torus, {1.0f, 1.0f, 1.0f}, 0.15f, true},
  };
  for (float top : {0.0f, 1.5f}) {
    engine::FloorCollider* floor = Tray(top);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on a floor at " + std::to_string(top));
      engine::RigidBody* item = Item(c.shape, c.scale, {0.5f, top + 1.0f, -0.5f});
      engine.StepSeconds(3.0);
      EXPECT_NEAR(item->Position().y - top, c.restingCentre, c.hull ? 0.02f : 0.005f);
      // A hull's corners lie near the mesh's, not on it: its own top, met by a ray down through
      // the centre, says where its bottom is.
      const glm::vec3 centre = item->Position();
      EXPECT_NEAR(2.0f * centre.y - Down(centre.x, centre.z).point.y, top, 0.005f) << "the bottom";
      EXPECT_TRUE(item->IsSleeping());
      item->Owner().Destroy();
    }
    floor->Owner().Destroy();
    engine.Step();
  }
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(FloorColliders, BoxesAndHullsDroppedAtRandomTurnsLieFlatOnTheTopFace) {
  // A box-shaped mesh that is not a procedural box becomes a hull of its eight corners.
  std::vector<engine::MeshVertex> corners;
  for (int i = 0; i < 8; ++i)
    corners.push_back({{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f}});
  auto crate = std::make_shared<engine::Mesh>();
  crate->SetGeometry(std::move(corners), {0, 1, 2});
  const glm::vec3 half(0.35f, 0.25f, 0.3f);
  engine::SceneObject* floor = engine.Create("Floor");
  floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<engine::FloorCollider>()->SetSize({40.0f, 1.0f, 40.0f});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> turn(0.0f, 6.283f);
  std::vector<engine::RigidBody*> bodies;
  for (int i = 0; i < 40; ++i) {
    engine::SceneObject* item = engine.Create("Item");
    item->SetActive(false);
    item->GetTransform().SetPosition({(i % 8) * 2.0f - 7.0f, 1.0f + (i % 3) * 0.5f, (i / 8) * 2.0f - 4.0f});
    item->GetTransform().SetRotation(glm::quat(glm::vec3(turn(random), turn(random), turn(random))));
    item->GetTransform().SetLocalScale(half * 2.0f);
    auto* collider = item->AddComponent<engine::MeshCollider>();
    collider->SetMesh(i % 2 ? crate : engine::Mesh::MakeShape(engine::MeshShape::Box));
    bodies.push_back(item->AddComponent<engine::RigidBody>());
    item->SetActive(true);
    EXPECT_EQ(collider->BuiltShape(),
              i % 2 ? engine::MeshColliderShape::Hull : engine::MeshColliderShape::Box);
  }
  engine.StepSeconds(4.0);
  for (engine::RigidBody* body : bodies) {
    // The lowest corner of the turned box, from how far each of its axes reaches down.
    const glm::mat3 axes = glm::mat3_cast(body->Rotation());
    const float reach =
        std::abs(axes[0].y) * half.x + std::abs(axes[1].y) * half.y + std::abs(axes[2].y) * half.z;
    EXPECT_NEAR(body->Position().y - reach, 0.0f, 0.005f);
    EXPECT_GT(std::max({std::abs(axes[0].y), std::abs(axes[1].y), std::abs(axes[2].y)}), 0.999f)
        << "on a face, not asleep on an edge";
    EXPECT_TRUE(body->IsSleeping());
  }
}

TEST_F(FloorColliders, AThingBesideTheFloorFallsPastIt) {
  Tray();
  engine::RigidBody* over = Item(engine::MeshShape::Box, glm::vec3(0.5f), {2.5f, 1.0f, 0.0f});
  engine::RigidBody* beside = Item(engine::MeshShape::Box, glm::vec3(0.5f), {4.0f, 1.0f, 0.0f});
  engine.StepSeconds(1.0);
  EXPECT_NEAR(over->Position().y, 0.25f, 0.01f);
  EXPECT_LT(beside->Position().y, -2.0f);
}

TEST_F(FloorColliders, QueriesMeetTheTopFaceInsideTheBoxOnly) {
  engine::FloorCollider* floor = Tray(0.5f);
  engine::RayHit hit = Down(2.9f, -2.9f);
  EXPECT_EQ(hit.collider, floor);
  EXPECT_EQ(hit.body, nullptr);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  ExpectNear(hit.normal, {0.0f, 1.0f, 0.0f}, 1e-4f);
  EXPECT_EQ(Down(3.1f, 0.0f).collider, nullptr) << "beside the box";

  // A ray that rises through the box and crosses the top face's plane beyond it meets nothing.
  engine::RayHit slanted;
  EXPECT_FALSE(Physics().RayCast({{2.9f, 0.1f, 0.0f}, {1.0f, 1.0f, 0.0f}}, slanted, 5.0f));
  EXPECT_TRUE(Physics().RayCast({{2.5f, 1.0f, 0.0f}, {0.2f, -1.0f, 0.0f}}, slanted, 5.0f));
  EXPECT_NEAR(slanted.point.x, 2.6f, 1e-3f);

  EXPECT_TRUE(Physics().BoxCheck({0.0f, 0.2f, 0.0f}, glm::vec3(0.1f))) << "inside the box, below the top";
  EXPECT_FALSE(Physics().BoxCheck({3.5f, 0.2f, 0.0f}, glm::vec3(0.1f)));
  engine::RayHit swept;
  EXPECT_TRUE(Physics().BoxCast({1.0f, 3.0f, 1.0f}, glm::vec3(0.2f), {0.0f, -1.0f, 0.0f}, swept));
  EXPECT_EQ(swept.collider, floor);
  EXPECT_NEAR(swept.distance, 2.3f, 0.01f);
}

TEST_F(FloorColliders, BelowABodyTheFloorStaysItsOwnColliderAndFollowsIt) {
  engine::SceneObject* lift = engine.Create("Lift");
  auto* body = lift->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  engine::SceneObject* deck = engine.Create("Deck", lift);
  deck->GetTransform().SetLocalScale({4.0f, 0.2f, 4.0f});
  auto* floor = deck->AddComponent<engine::FloorCollider>();
  EXPECT_EQ(floor->AttachedBody(), body);
  for (int step = 1; step <= 50; ++step) {
    body->MovePosition({0.0f, 0.02f * step, 0.0f});
    Physics().StepOnce();
  }
  engine::RayHit hit = Down(1.0f, 1.0f);
  EXPECT_EQ(hit.collider, floor);
  EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);
}

}  // namespace
