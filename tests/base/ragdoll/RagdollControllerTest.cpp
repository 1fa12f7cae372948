// The ragdoll switch: which parts it finds, and what switching and pushing do to their bodies.
#include <gtest/gtest.h>

#include "base/ragdoll/RagdollController.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestEngine.h"

namespace {

// A character whose tree covers the cases for finding parts: a body with two colliders, a nested
// body with one, a collider without a body, and a body on an inactive object.
class Ragdoll : public ::testing::Test {
 protected:
  Ragdoll() {
    engine::RegisterPhysicsTypes();
    character = engine.Create("Character");
    torso = engine.Create("Torso", character);
    torsoBody = torso->AddComponent<engine::RigidBody>();
    torso->AddComponent<engine::BoxCollider>();
    torso->AddComponent<engine::SphereCollider>();  // two colliders, one body: two parts
    arm = engine.Create("Arm", torso);
    armBody = arm->AddComponent<engine::RigidBody>();
    arm->AddComponent<engine::BoxCollider>();
    engine::SceneObject* prop = engine.Create("Prop", character);
    prop->AddComponent<engine::BoxCollider>();  // no body on its own object: not a part
    hidden = engine.Create("Hidden", character);
    hidden->SetActive(false);
    hiddenBody = hidden->AddComponent<engine::RigidBody>();
    hidden->AddComponent<engine::BoxCollider>();
  }
  // Adds the controller only after the whole tree stands, because the parts are settled when it is
  // created; objects inactive at that moment stay out.
  RagdollController* AddController() {
    auto* controller = character->AddComponent<RagdollController>();
    engine.Step();
    return controller;
  }

  engine::TestEngine engine;
  engine::SceneObject* character = nullptr;
  engine::SceneObject* torso = nullptr;
  engine::SceneObject* arm = nullptr;
  engine::SceneObject* hidden = nullptr;
  engine::RigidBody* torsoBody = nullptr;
  engine::RigidBody* armBody = nullptr;
  engine::RigidBody* hiddenBody = nullptr;
};

TEST_F(Ragdoll, AddingTheControllerAddsAnAnimatorWithIt) {
  AddController();
  EXPECT_NE(character->GetComponent<engine::Animator>(), nullptr);
}

TEST_F(Ragdoll, SwitchingChangesOnlyTheBodiesOfActivePartsAndTheFlag) {
  auto* ragdoll = AddController();
  EXPECT_FALSE(ragdoll->IsRagdoll());
  // The flag is already false on a new controller, so it cannot show that this call did anything.
  // The bodies can: they must become kinematic and stop detecting collisions.
  ragdoll->SetAsAnimated();
  EXPECT_FALSE(ragdoll->IsRagdoll());
  for (auto* body : {torsoBody, armBody}) {
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->DetectCollisions());
  }
  EXPECT_FALSE(hiddenBody->IsKinematic());  // inactive at creation: never a part
  // Collisions are switched through the body, and the collider component itself stays enabled.
  EXPECT_TRUE(torso->GetComponent<engine::BoxCollider>()->Enabled());
  ragdoll->SetAsRagdoll();
  ragdoll->SetAsRagdoll();  // twice: as after once
  EXPECT_TRUE(ragdoll->IsRagdoll());
  for (auto* body : {torsoBody, armBody}) {
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->DetectCollisions());
  }
}

TEST_F(Ragdoll, APushReachesABodyOncePerColliderItHas) {
  auto* ragdoll = AddController();
  ragdoll->SetAsRagdoll();
  // VelocityChange ignores mass, so one push adds exactly 2 to the speed along z. The torso is
  // listed once for its box and once for its sphere, giving 2 + 2 = 4, while the arm gets 2. No
  // step runs in between, so the simulation cannot alter the result.
  ragdoll->AddForce({0, 0, 2}, engine::ForceMode::VelocityChange);
  EXPECT_NEAR(torsoBody->Velocity().z, 4.0f, 1e-4f);  // box and sphere: pushed twice
  EXPECT_NEAR(armBody->Velocity().z, 2.0f, 1e-4f);
}

TEST(RagdollWithoutParts, SwitchesOnlyItsFlag) {
  engine::TestEngine engine;
  engine::SceneObject* doll = engine.Create("Doll");
  // The limb has a collider but no body, so the controller finds no parts. Switching must still
  // work in both directions on an empty set.
  engine.Create("Limb", doll)->AddComponent<engine::BoxCollider>();
  auto* ragdoll = doll->AddComponent<RagdollController>();
  engine.Step();
  ragdoll->SetAsRagdoll();
  EXPECT_TRUE(ragdoll->IsRagdoll());
  ragdoll->SetAsAnimated();
  EXPECT_FALSE(ragdoll->IsRagdoll());
}

}  // namespace
