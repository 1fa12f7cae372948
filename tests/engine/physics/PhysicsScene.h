// A small test scene on the fixed clock: a floor, and helpers to make bodies and colliders.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FloorCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestEngine.h"

namespace physicstest {

inline void ExpectNear(glm::vec3 got, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(got.x, expected.x, tolerance);
  EXPECT_NEAR(got.y, expected.y, tolerance);
  EXPECT_NEAR(got.z, expected.z, tolerance);
}

class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() { engine::RegisterPhysicsTypes(); }

  engine::PhysicsWorld& Physics() { return engine.GetWorld().Service<engine::PhysicsWorld>(); }

  /// A static box of `size` whose top face is at y = 0 (unless moved).
  engine::SceneObject* Floor(int layer = 0, glm::vec3 size = {20.0f, 1.0f, 20.0f}) {
    engine::SceneObject* floor = engine.Create("Floor");
    floor->SetLayer(layer);
    floor->GetTransform().SetPosition({0.0f, -size.y * 0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize(size);
    return floor;
  }

  /// A floor collider, the board's kind of floor, 20 m square with its top face at y = 0.
  engine::SceneObject* FloorPlane() {
    engine::SceneObject* floor = engine.Create("Floor");
    floor->GetTransform().SetPosition({0.0f, -0.25f, 0.0f});
    floor->AddComponent<engine::FloorCollider>()->SetSize({20.0f, 0.5f, 20.0f});
    return floor;
  }

  /// A static unit box at `position`.
  engine::SceneObject* StaticBox(std::string name, glm::vec3 position, int layer = 0) {
    engine::SceneObject* box = engine.Create(std::move(name));
    box->SetLayer(layer);
    box->GetTransform().SetPosition(position);
    box->AddComponent<engine::BoxCollider>();
    return box;
  }

  /// A dynamic unit box at `position`; its rigid body is returned.
  engine::RigidBody* Crate(glm::vec3 position, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* crate = engine.Create("Crate", parent);
    crate->GetTransform().SetPosition(position);
    auto* body = crate->AddComponent<engine::RigidBody>();
    crate->AddComponent<engine::BoxCollider>();
    return body;
  }

  engine::TestEngine engine;
};

}  // namespace physicstest
