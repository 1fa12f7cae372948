// Rigid bodies: falling and resting, kinematic moves, forces in each mode, teleports, collisions off.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::ForceMode;
using physicstest::ExpectNear;

// Drives single bodies through the simulation and compares their position, velocity and sleep
// state with values worked out by hand. Crates are unit cubes, so one resting on the floor has its
// centre at y = 0.5. Tests that give a body a new target or force for one step call StepOnce
// themselves, while those that just wait let the engine run for some seconds.
class RigidBodies : public physicstest::PhysicsScene {};

TEST_F(RigidBodies, ABodyFallsComesToRestOnTheFloorAndSleeps) {
  Floor();
  engine::RigidBody* crate = Crate({0.0f, 3.0f, 0.0f});
  engine.StepSeconds(0.5);
  EXPECT_LT(crate->GetTransform().Position().y, 2.0f) << "the transform follows the falling body";
  EXPECT_LT(crate->Velocity().y, -1.0f);
  engine.StepSeconds(5.0);
  ExpectNear(crate->GetTransform().Position(), {0.0f, 0.5f, 0.0f}, 0.03f);
  EXPECT_TRUE(crate->IsSleeping());
  ExpectNear(crate->Velocity(), glm::vec3(0.0f), 1e-3f);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(RigidBodies, AKinematicBodyMovesWhereItIsToldAndFeelsNoGravity) {
  engine::RigidBody* lift = Crate({0.0f, 5.0f, 0.0f});
  lift->SetKinematic(true);
  // Both calls must have no effect: the second would set a dynamic body moving at 10 m/s at once,
  // and the position check at the end would show it.
  lift->AddForce({0.0f, 1000.0f, 0.0f});
  lift->AddForce({0.0f, 10.0f, 0.0f}, ForceMode::VelocityChange);
  for (int step = 1; step <= 50; ++step) {
    // The target is set anew before each step and advances 0.02 m, so 50 steps end at x = 1. The
    // transform and the body must both report that place.
    lift->MovePosition({0.02f * step, 5.0f, 0.0f});
    Physics().StepOnce();
  }
  ExpectNear(lift->GetTransform().Position(), {1.0f, 5.0f, 0.0f}, 1e-4f);
  ExpectNear(lift->Position(), {1.0f, 5.0f, 0.0f}, 1e-4f);
}

TEST_F(RigidBodies, AKinematicBodyCarriesADynamicBodyThatRestsOnIt) {
  engine::RigidBody* lift = Crate({0.0f, 0.0f, 0.0f});
  // The widened lift still is 1 m high, so its top is at 0.5, just where the rider's bottom face
  // starts. There is no floor, so the lift alone holds the rider up.
  lift->Owner().GetComponent<engine::BoxCollider>()->SetSize({4.0f, 1.0f, 4.0f});
  lift->SetKinematic(true);
  engine::RigidBody* rider = Crate({0.0f, 1.0f, 0.0f});
  engine.StepSeconds(0.5);
  for (int step = 1; step <= 50; ++step) {
    lift->MovePosition({0.0f, 0.02f * step, 0.0f});
    Physics().StepOnce();
  }
  // The lift ends at y = 50 * 0.02 = 1 with its top at 1.5, which puts the rider's centre at 2.
  EXPECT_NEAR(rider->GetTransform().Position().y, 2.0f, 0.05f) << "pushed up by the lift";
}

TEST_F(RigidBodies, EachForceModeChangesTheVelocityByItsRule) {
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    glm::vec3 value;
    bool overAStep;
    glm::vec3 expected;
  };
  // Must equal the length of the fixed step, since the expected values of the two modes that act
  // over a step are built from it.
  const float dt = 0.02f;
  // Worked out: the impulse gives -6 / 2 = -3 m/s, the force 100 / 2 * 0.02 = 1 m/s, and the
  // acceleration 50 * 0.02 = 1 m/s whatever the mass of 5.
  const Case cases[] = {
      {"velocity change ignores mass", ForceMode::VelocityChange, 3.0f, {0, -6, 0}, false, {0, -6, 0}},
      {"impulse divides by mass", ForceMode::Impulse, 2.0f, {0, -6, 0}, false, {0, -3, 0}},
      {"force acts over one step by mass",
       ForceMode::Force,
       2.0f,
       {100, 0, 0},
       true,
       {100 / 2.0f * dt, 0, 0}},
      {"acceleration acts over one step", ForceMode::Acceleration, 5.0f, {0, 0, 50}, true, {0, 0, 50 * dt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RigidBody* body = Crate({0.0f, 10.0f, 0.0f});
    body->SetUseGravity(false);
    body->SetMass(c.mass);
    body->AddForce(c.value, c.mode);
    if (c.overAStep) {
      // Force and acceleration wait for the next step, whereas the other two modes show in the
      // velocity right after the call.
      EXPECT_EQ(body->Velocity(), glm::vec3(0.0f)) << "nothing happens before the step";
      Physics().StepOnce();
    }
    ExpectNear(body->Velocity(), c.expected, 1e-4f);
    // One more step without a new force: the velocity must stay as it was. This also relies on
    // gravity being off and on no noticeable damping by default.
    Physics().StepOnce();
    SCOPED_TRACE("the force does not last past its step");
    ExpectNear(body->Velocity(), c.expected, 1e-4f);
    body->Owner().Destroy();
    engine.Step();
  }
}

TEST_F(RigidBodies, TorqueTurnsTheBodyUnlessItsRotationIsFrozen) {
  engine::RigidBody* free = Crate({0.0f, 10.0f, 0.0f});
  engine::RigidBody* frozen = Crate({5.0f, 10.0f, 0.0f});
  frozen->SetFreezeRotation(true);
  for (engine::RigidBody* body : {free, frozen}) {
    body->SetUseGravity(false);
    body->AddTorque({0.0f, 2.0f, 0.0f}, ForceMode::VelocityChange);
  }
  // Read before any step, since a velocity change acts at once; the frozen body must drop it just
  // as early.
  ExpectNear(free->AngularVelocity(), {0.0f, 2.0f, 0.0f}, 1e-5f);
  ExpectNear(frozen->AngularVelocity(), glm::vec3(0.0f), 1e-5f);
  engine.StepSeconds(0.5);
  // 2 rad/s for 0.5 s is 1 rad, about 57 degrees. The limit of 30 leaves room for angular damping.
  EXPECT_GT(engine::Math::Angle(free->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 30.0f);
  EXPECT_NEAR(engine::Math::Angle(frozen->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.01f);
}

TEST_F(RigidBodies, MovingTheTransformByCodeTeleportsTheBodyAndWakesIt) {
  Floor();
  engine::RigidBody* crate = Crate({0.0f, 0.5f, 0.0f});
  crate->Sleep();
  ASSERT_TRUE(crate->IsSleeping());
  crate->GetTransform().SetPosition({4.0f, 3.0f, 0.0f});
  // One step is enough for the physics to take over the moved transform. The body already falls a
  // little during it, which the tolerance of 0.01 allows for.
  Physics().StepOnce();
  EXPECT_FALSE(crate->IsSleeping());
  ExpectNear(crate->Position(), {4.0f, 3.0f, 0.0f}, 0.01f);
  engine.StepSeconds(3.0);
  ExpectNear(crate->GetTransform().Position(), {4.0f, 0.5f, 0.0f}, 0.03f);
}

// Without collisions the body still is simulated and gravity still pulls it, so it passes the
// floor's top at y = 0 instead of stopping with its centre at 0.5.
TEST_F(RigidBodies, ABodyThatDetectsNoCollisionsFallsThroughTheFloor) {
  Floor();
  engine::RigidBody* ghost = Crate({0.0f, 1.0f, 0.0f});
  ghost->SetDetectCollisions(false);
  engine.StepSeconds(1.0);
  EXPECT_LT(ghost->GetTransform().Position().y, -1.0f);
  engine::RayHit hit;
  EXPECT_FALSE(
      Physics().RayCast({{0.0f, -1.0f, -5.0f}, {0.0f, 0.0f, 1.0f}}, hit, 10.0f, engine::kAllLayers) &&
      hit.body == ghost)
      << "queries miss it too";
}

TEST_F(RigidBodies, WithoutGravityABodyFloatsAndWakeUpAfterSleepLetsItMoveAgain) {
  engine::RigidBody* body = Crate({0.0f, 2.0f, 0.0f});
  body->SetUseGravity(false);
  engine.StepSeconds(1.0);
  EXPECT_NEAR(body->GetTransform().Position().y, 2.0f, 1e-4f);
  body->SetUseGravity(true);
  // Gravity is on again by now, so sleep alone keeps the body at y = 2 for the next half second.
  body->Sleep();
  engine.StepSeconds(0.5);
  EXPECT_NEAR(body->GetTransform().Position().y, 2.0f, 1e-4f) << "asleep";
  body->WakeUp();
  engine.StepSeconds(0.5);
  EXPECT_LT(body->GetTransform().Position().y, 1.0f);
}

}  // namespace
