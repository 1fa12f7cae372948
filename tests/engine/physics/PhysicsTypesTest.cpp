// Physics components loaded from data files.
#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

// Loads scenes from JSON text and checks the physics components that come out: that fields reach
// the right components and drive the simulation, and that bad numbers are corrected on load. Both
// tests find their objects through the returned root list, which follows the order of the JSON.
class PhysicsData : public physicstest::PhysicsScene {};

TEST_F(PhysicsData, ABodyLoadedFromASceneFileHasItsFieldsAndFalls) {
  auto roots = engine.LoadSceneJson(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Ball", "layer": 6, "position": [0, 4, 0], "components": [
        {"type": "RigidBody", "mass": 2.5, "linearDamping": 0.5, "angularDamping": 1,
         "freezeRotationY": true, "detectCollisions": true},
        {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]}]},
      {"name": "Lift", "position": [5, 2, 0], "components": [
        {"type": "RigidBody", "isKinematic": true},
        {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": "z", "isTrigger": true}]}]})");
  ASSERT_EQ(roots.size(), 3u);
  // Calling front() on an empty list would be undefined, but gtest evaluates the streamed message
  // only when the check fails, and then the list has an entry.
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  auto* ball = roots[1]->GetComponent<engine::RigidBody>();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->Mass(), 2.5f);
  EXPECT_EQ(ball->LinearDamping(), 0.5f);
  EXPECT_TRUE(ball->FreezeRotationY());
  EXPECT_FALSE(ball->FreezeRotationX());
  auto* sphere = roots[1]->GetComponent<engine::SphereCollider>();
  EXPECT_EQ(sphere->Radius(), 0.25f);
  EXPECT_EQ(sphere->AttachedBody(), ball);
  auto* lift = roots[2]->GetComponent<engine::RigidBody>();
  EXPECT_TRUE(lift->IsKinematic());
  auto* capsule = roots[2]->GetComponent<engine::Collider>();
  EXPECT_TRUE(capsule->IsTrigger());

  engine.StepSeconds(4.0);
  // The sphere's centre is 0.25 above the object and its radius is 0.25, so its bottom is at the
  // object's own y. Resting on the floor's top, -0.5 + 0.5 = 0, therefore means y = 0 and not
  // 0.25.
  EXPECT_NEAR(roots[1]->GetTransform().Position().y, 0.0f, 0.03f) << "the ball's bottom rests on the floor";
  EXPECT_NEAR(roots[2]->GetTransform().Position().y, 2.0f, 1e-5f) << "kinematic: no gravity";
}

TEST_F(PhysicsData, OutOfRangeValuesAreClampedWithAWarning) {
  auto roots = engine.LoadSceneJson(R"({"objects": [{"name": "Crate", "components": [
      {"type": "RigidBody", "mass": 0, "linearDamping": -1}]}]})");
  auto* body = roots[0]->GetComponent<engine::RigidBody>();
  // The check asks just for a positive mass, so the lower limit may change without breaking it.
  EXPECT_GT(body->Mass(), 0.0f);
  EXPECT_EQ(body->LinearDamping(), 0.0f);
  EXPECT_FALSE(engine.Log().Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
