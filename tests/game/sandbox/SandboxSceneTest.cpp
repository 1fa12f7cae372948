// The sandbox scene: its bodies settle on the floor, and a tap on one lifts it, through the whole
// input road (scripted finger, main camera ray, physics ray cast, rigid body).
#include <gtest/gtest.h>

#include "engine/core/StartupHooks.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/registry/GameTypes.h"
#include "game/sandbox/SandboxLifter.h"

namespace {

class SandboxScene : public ::testing::Test {
 protected:
  SandboxScene() {
    engine::RunStartupHooks();
    RegisterGameTypes();
  }
  engine::TestEngine engine;
};

TEST_F(SandboxScene, ItsBodiesFallAndComeToRestOnTheFloor) {
  ASSERT_TRUE(engine.LoadScene("Sandbox"));
  ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  engine.StepSeconds(6.0);
  auto bodies = engine.GetWorld().FindComponents<engine::RigidBody>();
  ASSERT_GE(bodies.size(), 30u);
  for (engine::RigidBody* body : bodies) {
    SCOPED_TRACE(body->Owner().Name());
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    EXPECT_GT(body->Position().y, 0.0f);  // on the floor, not through it
    EXPECT_LT(body->Position().y, 1.6f);
  }
}

TEST_F(SandboxScene, ATapOnAnObjectLiftsThatObject) {
  ASSERT_TRUE(engine.LoadScene("Sandbox"));
  engine.StepSeconds(6.0);
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The body whose centre is nearest the middle of the screen, tapped at its centre.
  engine::RigidBody* target = nullptr;
  float best = 1e9f;
  for (engine::RigidBody* body : engine.GetWorld().FindComponents<engine::RigidBody>()) {
    glm::vec3 screen = camera->WorldToScreenPoint(body->Position());
    float off = glm::length(glm::vec2(screen) - glm::vec2(270, 480));
    if (off < best) best = off, target = body;
  }
  ASSERT_NE(target, nullptr);
  const float restingHeight = target->Position().y;
  engine.GetWorld().Service<engine::ScriptedInput>().Tap(glm::vec2(camera->WorldToScreenPoint(target->Position())));
  engine.Step(12);
  EXPECT_GT(target->Position().y, restingHeight + 0.5f);
  EXPECT_EQ(engine.GetWorld().FindComponents<SandboxLifter>().at(0)->lifted, 1);
}

}  // namespace
