// Particle collisions on the physics: hits on chosen layers, their reports and counts, layers
// passed through, bouncing and lifetime loss.
#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/ParticleCollision.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/testing/TestEngine.h"
#include "tests/engine/fx/ParticleTestSupport.h"

namespace {

using engine::MinMaxFloat;
using engine::ParticleSystem;

constexpr int kWallLayer = 8;

// Records each OnParticleHit and asks the system how many events it had with this object.
class HitCounter : public engine::Component {
  M3D_TYPE(HitCounter, engine::Component)

 public:
  int calls = 0;
  int events = 0;
  std::vector<std::string> from;
  // The system's live count as the hit arrived: the step is over by then.
  int aliveAtHit = -1;

 protected:
  void OnParticleHit(engine::SceneObject& particleSystemObject) override {
    ++calls;
    from.push_back(particleSystemObject.Name());
    if (auto* system = particleSystemObject.GetComponent<ParticleSystem>()) {
      events += system->CollisionEventCount(Owner());
      aliveAtHit = system->AliveCount();
    }
  }
};

class ParticleHits : public ::testing::Test {
 protected:
  ParticleHits() {
    engine::RegisterPhysicsTypes();
    wall = engine.Create("Wall");
    wall->SetLayer(kWallLayer);
    wall->GetTransform().SetPosition({0, 0, 5.05f});  // its face at 4.55: no step ends on it
    wall->AddComponent<engine::BoxCollider>()->SetSize({10, 10, 1});
    counter = wall->AddComponent<HitCounter>();
  }

  /// A system shooting straight along +z at 10 m/s, colliding with `layers`.
  ParticleSystem* Shooter(engine::LayerMask layers, bool kill, int burst = 10, float rate = 0.0f) {
    return fxtest::MakeSystem(
        engine,
        [&](ParticleSystem& s) {
          s.bursts = {{0.0f, burst}};
          s.rateOverTime = rate;
          s.startSpeed = MinMaxFloat::Constant(10.0f);
          s.startLifetime = MinMaxFloat::Constant(3.0f);
          s.shape.angle = 0.0f;
          s.shape.radius = 0.5f;
          s.collision.enabled = true;
          s.collision.layers = layers;
          s.collision.killOnCollision = kill;
        },
        "Shooter");
  }

  engine::TestEngine engine;
  engine::SceneObject* wall = nullptr;
  HitCounter* counter = nullptr;
};

TEST_F(ParticleHits, ParticlesAimedAtAColliderOnAChosenLayerReportHitsThatAgreeWithTheCounts) {
  ParticleSystem* fx = Shooter(engine::LayerMask{1 << kWallLayer}, true);
  engine.StepSeconds(1.0);
  EXPECT_EQ(counter->calls, 1) << "the burst meets the wall in one step: one report for the system";
  EXPECT_EQ(counter->events, 10);
  EXPECT_EQ(counter->aliveAtHit, 0) << "reported after the step, which had already ended them";
  EXPECT_EQ(counter->from, std::vector<std::string>{"Shooter"});
  EXPECT_EQ(fx->AliveCount(), 0);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(ParticleHits, HitsOverManyStepsAreEachCountedOnce) {
  ParticleSystem* fx = Shooter(engine::LayerMask{1 << kWallLayer}, true, 0, 40.0f);
  engine.StepSeconds(2.0);  // one second of emitting at 40 a second, and time to reach the wall
  EXPECT_GT(counter->calls, 20) << "the hits come over many steps, one report per step";
  EXPECT_NEAR(counter->events, 40, 1);
  EXPECT_EQ(fx->AliveCount(), 0);
  EXPECT_EQ(fx->CollisionEventCount(*wall), 0) << "events hold for one step only";
}

TEST_F(ParticleHits, LayersLeftOutArePassedThrough) {
  ParticleSystem* fx = Shooter(engine::LayerMask{~(1 << kWallLayer)}, true);
  engine.StepSeconds(1.0);
  EXPECT_EQ(counter->calls, 0);
  ASSERT_EQ(fx->AliveCount(), 10);
  for (const engine::Particle& p : fx->Particles()) EXPECT_GT(p.position.z, 6.0f);
}

TEST_F(ParticleHits, ABouncingParticleTurnsBackAndLosesItsLifetimeShare) {
  ParticleSystem* fx = Shooter(engine::LayerMask{1 << kWallLayer}, false, 1);
  fx->collision.bounce = 0.5f;
  fx->collision.lifetimeLoss = 0.25f;
  engine.StepSeconds(1.0);
  ASSERT_EQ(fx->AliveCount(), 1);
  const engine::Particle& p = fx->Particles()[0];
  EXPECT_NEAR(p.velocity.z, -5.0f, 1e-3f);
  EXPECT_LT(p.position.z, 4.55f);
  EXPECT_FLOAT_EQ(p.lifetime, 2.25f);
  EXPECT_EQ(counter->events, 1);
}

TEST_F(ParticleHits, ADisabledReceiverIsNotCalledButTheSystemStillCountsTheEvents) {
  counter->SetEnabled(false);
  ParticleSystem* fx = Shooter(engine::LayerMask{1 << kWallLayer}, true, 4);
  int events = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    events += fx->CollisionEventCount(*wall);
  }
  EXPECT_EQ(counter->calls, 0);
  EXPECT_EQ(events, 4);
}

}  // namespace
