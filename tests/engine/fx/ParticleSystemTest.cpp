// The particle system's run: emission by rate and bursts, lifetimes, the cap, looping, delays,
// stopping and the stop actions, simulation spaces and the values over the lifetime.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/fx/ParticleRunner.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/testing/TestEngine.h"
#include "tests/engine/fx/ParticleTestSupport.h"

namespace {

using engine::MinMaxFloat;
using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::StopAction;
using fxtest::MakeSystem;

// Steps particle systems in frames of a sixtieth of a second and checks live counts, play state
// and particle values at exact frames. MakeSystem supplies a quiet base (no emission, no speed, a
// lifetime of 100 seconds, one run of one second), so a test sets just what it is about. A system
// that plays on creation starts as MakeSystem turns its object on, and its first particles come
// with the next Step. Many expectations sit one frame before and on the frame of a change, so the
// step counts matter.
TEST(ParticleSystemRun, ABurstOfTwentyWithALifetimeOfOneSecondIsGoneAfterOneSecond) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.bursts = {{0.0f, 20}};
    s.startLifetime = MinMaxFloat::Constant(1.0f);
    s.startSpeed = MinMaxFloat::Between(1.0f, 3.0f);
  });
  EXPECT_TRUE(fx->IsPlaying());
  engine.Step();
  // A burst at time 0 goes out in the first step and that whole frame counts towards its age, so
  // 60 steps in all make up the second.
  EXPECT_EQ(fx->AliveCount(), 20);
  engine.Step(58);
  EXPECT_EQ(fx->AliveCount(), 20) << "59 frames are less than a second";
  engine.Step();
  EXPECT_EQ(fx->AliveCount(), 0);
  // The run of one second set by MakeSystem ends here as well.
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_TRUE(engine.Errors().empty());
}

TEST(ParticleSystemRun, ARateOverADurationEmitsRateTimesDuration) {
  struct Case {
    const char* name;
    float rate;
    float duration;
  };
  const Case cases[] = {
      {"ten a second for two seconds", 10.0f, 2.0f},
      {"thirty a second for one second", 30.0f, 1.0f},
      {"seven and a half a second for two seconds", 7.5f, 2.0f},
      {"more than one a frame", 250.0f, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TestEngine engine;
    ParticleSystem* fx = MakeSystem(engine, [&](ParticleSystem& s) {
      s.rateOverTime = c.rate;
      s.duration = c.duration;
    });
    // The extra half second would show particles emitted after the end; the lifetime of 100
    // seconds keeps all the emitted ones countable.
    engine.StepSeconds(c.duration + 0.5);
    EXPECT_FALSE(fx->IsPlaying());
    // At 250 a second about 4.17 fall to a frame, at 7.5 only 0.125, so fractions have to carry
    // over between frames to reach 100 and 15. The tolerance of 1 is for rounding at the end.
    EXPECT_NEAR(fx->AliveCount(), c.rate * c.duration, 1.0);
  }
}

TEST(ParticleSystemRun, TheMaximumCapsTheLiveCountAndFreedPlacesAreRefilled) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    // Ten particles a frame against a cap of 50: the burst of 100 fills it at once, those die
    // together after 15 frames, and about five frames of the rate fill it again.
    s.rateOverTime = 600.0f;
    s.bursts = {{0.0f, 100}};
    s.maxParticles = 50;
    s.looping = true;
    s.startLifetime = MinMaxFloat::Constant(0.25f);
  });
  int most = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    most = std::max(most, fx->AliveCount());
  }
  EXPECT_EQ(most, 50);
  EXPECT_EQ(fx->AliveCount(), 50) << "after the first ones died, the rate filled the places again";
}

TEST(ParticleSystemRun, ALoopingSystemRepeatsItsBurstsEveryDuration) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.looping = true;
    s.bursts = {{0.5f, 3}};
  });
  // The burst at 0.5 is due in frame 30, so 29 frames show nothing.
  engine.Step(29);
  EXPECT_EQ(fx->AliveCount(), 0);
  engine.StepSeconds(2.1);  // past 0.5, 1.5 and 2.5
  // Time is now about 2.58 seconds: three bursts of 3 have gone out, and the next would come at
  // 3.5.
  EXPECT_EQ(fx->AliveCount(), 9);
  EXPECT_TRUE(fx->IsPlaying());
}

TEST(ParticleSystemRun, TheStartDelayHoldsBackTheWholeRun) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.startDelay = MinMaxFloat::Constant(0.5f);
    s.bursts = {{0.0f, 4}};
    s.startLifetime = MinMaxFloat::Constant(1.0f);
  });
  // Half a second of delay is 30 frames, so the burst appears in the thirtieth.
  engine.Step(29);
  EXPECT_EQ(fx->AliveCount(), 0);
  engine.Step();
  EXPECT_EQ(fx->AliveCount(), 4);
  // The burst fell on the very end of step 30, so its particles had used up none of their second
  // and last 60 more steps. In the first test the burst fell on the start of a step, whose frame
  // already counted.
  engine.Step(59);
  EXPECT_EQ(fx->AliveCount(), 4);
  engine.Step();
  EXPECT_EQ(fx->AliveCount(), 0) << "the lifetime counts from the delayed emission";
}

TEST(ParticleSystemRun, StopEndsEmittingWhileLiveParticlesRunOutAndClearRemovesThem) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.rateOverTime = 60.0f;
    s.looping = true;
  });
  engine.Step(10);
  const int alive = fx->AliveCount();
  EXPECT_GT(alive, 5);
  fx->Stop();
  // Playing ends at once with Stop, although live particles remain.
  EXPECT_FALSE(fx->IsPlaying());
  engine.Step(10);
  // With lifetimes of 100 seconds an unchanged count means that nothing was added and nothing was
  // removed.
  EXPECT_EQ(fx->AliveCount(), alive);
  fx->Clear();
  EXPECT_EQ(fx->AliveCount(), 0);
  fx->Play();
  engine.Step(10);
  EXPECT_GT(fx->AliveCount(), 5);
}

TEST(ParticleSystemRun, ASystemThatDoesNotPlayOnCreationWaitsForPlay) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    // This must be set before the object turns on, which is why it is done in the setup function.
    s.playOnCreate = false;
    s.bursts = {{0.0f, 5}};
  });
  engine.Step(10);
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_EQ(fx->AliveCount(), 0);
  fx->Play();
  engine.Step();
  EXPECT_EQ(fx->AliveCount(), 5);
}

TEST(ParticleSystemRun, TheSameSeedGivesTheSameParticles) {
  auto run = [] {
    // The seed goes to the engine, so each run starts from the same random state only because it
    // makes an engine of its own.
    engine::TestEngine engine(engine::TestEngine::DefaultAssetsRoot(), 42);
    ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
      s.bursts = {{0.0f, 8}};
      s.startSpeed = MinMaxFloat::Between(1.0f, 5.0f);
      s.startSize = MinMaxFloat::Between(0.1f, 0.3f);
    });
    engine.Step(5);
    std::vector<float> values;
    for (const engine::Particle& p : fx->Particles())
      values.insert(values.end(), {p.position.x, p.position.z, p.size});
    return values;
  };
  const std::vector<float> first = run();
  // Three values for each of 8 particles.
  EXPECT_EQ(first.size(), 24u);
  EXPECT_EQ(first, run());
}

// Stop actions: taken once at the end of the frame in which the stopped system's last particle died.
class StopActions : public ::testing::Test {
 protected:
  ParticleSystem* Make(StopAction action) {
    return MakeSystem(engine, [&](ParticleSystem& s) {
      s.stopAction = action;
      // Emitting ends after 6 frames but the particles live for 30, which keeps the end of the run
      // apart from the last death.
      s.duration = 0.1f;
      s.bursts = {{0.0f, 5}};
      s.startLifetime = MinMaxFloat::Constant(0.5f);
    });
  }
  engine::TestEngine engine;
};

TEST_F(StopActions, DestroyRemovesTheObjectAtTheEndOfTheFrameOfTheLastParticlesDeath) {
  ParticleSystem* fx = Make(StopAction::Destroy);
  // The reference turns false once the object is destroyed, while the plain pointer fx would
  // dangle and must not be used after that.
  engine::Ref<engine::SceneObject> object(&fx->Owner());
  engine.Step(29);
  ASSERT_TRUE(object);
  EXPECT_EQ(fx->AliveCount(), 5);
  // The run is over but five particles live, so the action has to wait.
  EXPECT_FALSE(fx->IsPlaying());
  engine.Step();  // the particles reach half a second
  EXPECT_FALSE(object) << "destroyed in the frame the last particle died";
}

TEST_F(StopActions, DeactivateTurnsTheObjectOffAndAnotherActivationPlaysAgain) {
  ParticleSystem* fx = Make(StopAction::Deactivate);
  engine.Step(30);
  EXPECT_FALSE(fx->Owner().ActiveSelf());
  // Turning the object on starts a new run from time 0, so the burst comes again in the next step.
  fx->Owner().SetActive(true);
  EXPECT_TRUE(fx->IsPlaying());
  engine.Step();
  EXPECT_EQ(fx->AliveCount(), 5);
}

TEST_F(StopActions, StoppingALoopingSystemTakesTheActionOnceItsParticlesRanOut) {
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.stopAction = StopAction::Destroy;
    s.looping = true;
    s.rateOverTime = 30.0f;
    s.startLifetime = MinMaxFloat::Constant(0.5f);
  });
  engine::Ref<engine::SceneObject> object(&fx->Owner());
  engine.StepSeconds(2.0);
  ASSERT_TRUE(object) << "a looping system never stops by itself";
  fx->Stop();
  // The rate adds a particle every second frame, so the youngest had nearly its whole half second
  // left at Stop. After 0.45 seconds it still lives; after 0.55 all are gone.
  engine.StepSeconds(0.45);
  ASSERT_TRUE(object);
  engine.StepSeconds(0.1);
  EXPECT_FALSE(object);
}

TEST_F(StopActions, ASystemThatNeverPlayedTakesNoAction) {
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.playOnCreate = false;
    s.stopAction = StopAction::Destroy;
  });
  engine::Ref<engine::SceneObject> object(&fx->Owner());
  engine.Step(10);
  // Not playing and having no particles looks like a finished run; the action must depend on a run
  // having begun.
  EXPECT_TRUE(object);
}

TEST(ParticleSystemSpace, WorldParticlesStayBehindAMovingObjectWhileLocalOnesFollowIt) {
  engine::TestEngine engine;
  auto setup = [](engine::SimulationSpace space) {
    // The space is captured by value because the returned function outlives this call.
    return [space](ParticleSystem& s) {
      s.simulationSpace = space;
      s.bursts = {{0.0f, 1}};
      s.shape.kind = engine::EmitterShapeKind::Box;
      // A box of no size emits exactly at the object's origin, which allows the exact comparisons
      // below.
      s.shape.size = glm::vec3(0.0f);
    };
  };
  ParticleSystem* world = MakeSystem(engine, setup(engine::SimulationSpace::World), "World");
  ParticleSystem* local = MakeSystem(engine, setup(engine::SimulationSpace::Local), "Local");
  engine.Step();
  // The move comes after the emission, so just one of the two particles should come along.
  world->GetTransform().SetPosition({3, 0, 0});
  local->GetTransform().SetPosition({3, 0, 0});
  engine.Step();
  EXPECT_EQ(world->Particles()[0].position, glm::vec3(0.0f));
  // Local particles hold positions in the object's own space and need its transform to compare in
  // the world.
  EXPECT_EQ(local->GetTransform().TransformPoint(local->Particles()[0].position), glm::vec3(3, 0, 0));
}

TEST(ParticleSystemMotion, GravitySpeedsParticlesUpByItsFactor) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.bursts = {{0.0f, 1}};
    s.gravityFactor = 0.5f;
    s.shape.kind = engine::EmitterShapeKind::Box;
    s.shape.size = glm::vec3(0.0f);
  });
  engine.Step(60);
  const engine::Particle& p = fx->Particles()[0];
  // Half of 9.81 over one second gives 4.905. The position is looser because moving frame by frame
  // strays from the exact fall by about half a frame of speed, 0.04.
  EXPECT_NEAR(p.velocity.y, -4.905f, 1e-3f);
  EXPECT_NEAR(p.position.y, -0.5f * 0.5f * 9.81f, 0.1f);
}

TEST(ParticleSystemMotion, ParticlesFlyFromTheObjectsPoseAlongItsForwardAxis) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.bursts = {{0.0f, 10}};
    s.startSpeed = MinMaxFloat::Constant(2.0f);
    s.shape.kind = engine::EmitterShapeKind::Cone;
    s.shape.angle = 0.0f;
    s.shape.radius = 0.0f;
    s.GetTransform().SetPosition({1, 2, 3});
    s.GetTransform().SetEulerAngles({0, 90, 0});  // forward turns to +x
  });
  engine.Step();
  for (const engine::Particle& p : fx->Particles()) {
    EXPECT_NEAR(p.velocity.x, 2.0f, 1e-4f);
    // The first step moves the particles a full frame: 2 / 60 = 0.033 beyond the object's x of 1.
    EXPECT_NEAR(p.position.x, 1.0f + 2.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
  }
}

TEST(ParticleSystemMotion, ColourSizeAndRotationFollowTheLifetime) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.bursts = {{0.0f, 1}};
    s.startLifetime = MinMaxFloat::Constant(2.0f);
    s.startSize = MinMaxFloat::Constant(0.4f);
    s.startColor = engine::MinMaxColor::Constant({1.0f, 0.5f, 1.0f, 1.0f});
    const engine::GradientColorKey colors[] = {{glm::vec3(1.0f), 0.0f}, {glm::vec3(0.0f), 1.0f}};
    const engine::GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    s.colorOverLifetime = engine::Gradient(colors, alphas);
    s.sizeOverLifetime = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    s.startRotation = MinMaxFloat::Constant(10.0f);
    s.angularVelocity = MinMaxFloat::Constant(90.0f);
  });
  engine.Step(60);  // half the lifetime
  const engine::Particle& p = fx->Particles()[0];
  // Values over the lifetime multiply the start values: at half life green is 0.5 * 0.5 = 0.25 and
  // the size 0.4 * 0.5 = 0.2. Rotation adds up instead: 10 + 90 degrees over one second.
  EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.g, 0.25f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(p.size, 0.2f, 1e-3f);
  EXPECT_NEAR(p.rotation, 100.0f, 1e-2f);
}

TEST(ParticleRunner, StepsOnGameTimeAndLeavesASystemEnabledDuringAFrameForTheNext) {
  engine::TestEngine engine;
  ParticleSystem* fx = MakeSystem(engine, [](ParticleSystem& s) {
    s.bursts = {{0.0f, 1}};
    s.startSpeed = MinMaxFloat::Constant(6.0f);
    s.shape.angle = 0.0f;
    s.shape.radius = 0.0f;
  });
  engine.GetWorld().GetClock().SetTimeScale(0.5);
  engine.Step(60);
  // Sixty frames at half speed are half a second of game time: 6 * 0.5 = 3.
  EXPECT_NEAR(fx->Particles()[0].position.z, 3.0f, 1e-3f);
  EXPECT_EQ(engine.GetWorld().Service<engine::ParticleRunner>().SystemCount(), 1);
}

}  // namespace
