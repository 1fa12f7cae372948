// The fixed-step clock: frame time, time scale, and the fixed physics steps owed by frame time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

// Runs small worlds for a known number of frames and checks how frame time turns into scaled game
// time and into physics steps of 0.02 s. StepCounter records what the clock reports from inside
// the engine callbacks, and the tests read those records once the frames have run. Each test, and
// each table case, builds its own world, so no leftover time carries over from one to the next.
class StepCounter : public engine::Component {
  M3D_TYPE(StepCounter, engine::Component)

 public:
  int steps = 0;
  // physicsDeltas grows once per physics step, the other two once per update, so their sizes
  // differ whenever steps and frames do.
  std::vector<float> physicsDeltas, updateDeltas, unscaledDeltas;

 protected:
  void OnPhysicsStep() override {
    ++steps;
    // DeltaTime() has to be read inside the callback, because its value depends on the stage that
    // is running.
    physicsDeltas.push_back(engine::Time::DeltaTime());
  }
  void OnUpdate() override {
    updateDeltas.push_back(engine::Time::DeltaTime());
    unscaledDeltas.push_back(engine::Time::UnscaledDeltaTime());
  }
};

namespace {

TEST(FrameClock, FixedStepsAccumulateFromScaledFrameTime) {
  struct Case {
    const char* name;
    int fps;
    double timeScale;
    int frames;
    int expectedSteps;
  };
  // Expected steps are frames / fps * timeScale / 0.02. Double speed gives 60 / 60 * 2 / 0.02 =
  // 100. A 60 fps frame is shorter than a step, so some frames owe none; a 30 fps frame is longer,
  // so some owe two.
  const Case cases[] = {
      {"60 fps for a second", 60, 1.0, 60, 50},
      {"30 fps for a second", 30, 1.0, 30, 50},
      {"50 fps for a second", 50, 1.0, 50, 50},
      {"120 fps for a second", 120, 1.0, 120, 50},
      {"60 fps for ten seconds", 60, 1.0, 600, 500},
      {"double speed", 60, 2.0, 60, 100},
      {"half speed", 60, 0.5, 60, 25},
      {"paused", 60, 0.0, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World world;
    world.GetClock().SetTargetFrameRate(c.fps);
    world.GetClock().SetTimeScale(c.timeScale);
    StepCounter* counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
    int worldSteps = 0;
    // Counts steps at world level, independently of the component, so the two counts must agree.
    // The counter is captured by reference and must outlive the frames run below.
    world.AddStageHook(engine::FrameStage::PhysicsStep, [&] { ++worldSteps; });
    for (int i = 0; i < c.frames; ++i) world.RunFrame();

    EXPECT_EQ(counter->steps, c.expectedSteps);
    EXPECT_EQ(worldSteps, c.expectedSteps);
    // The cast keeps the division in floating point; with integers, 90 frames at 60 fps would give
    // 1 instead of 1.5.
    const double seconds = c.frames / static_cast<double>(c.fps);
    EXPECT_NEAR(world.GetClock().GameTime(), seconds * c.timeScale, 1e-9);
    EXPECT_NEAR(world.GetClock().UnscaledTime(), seconds, 1e-9);
    // Fixed time moves in whole steps only: 25 steps at half speed make 0.5 s.
    EXPECT_NEAR(world.GetClock().FixedTime(), c.expectedSteps * 0.02, 1e-9);
    EXPECT_EQ(world.GetClock().FrameCount(), static_cast<std::uint64_t>(c.frames));
  }
}

TEST(FrameClock, DeltaTimeIsTheFixedStepInsidePhysicsAndTheScaledFrameOtherwise) {
  engine::World world;
  world.GetClock().SetTargetFrameRate(60);
  world.GetClock().SetTimeScale(0.5);
  StepCounter* counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
  for (int i = 0; i < 12; ++i) world.RunFrame();

  // ASSERT rather than EXPECT, because the loop below would pass without checking anything on an
  // empty list.
  ASSERT_EQ(counter->physicsDeltas.size(), 5u);  // 12 half-speed frames: 0.1 s of game time
  for (float d : counter->physicsDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
  ASSERT_EQ(counter->updateDeltas.size(), 12u);
  // A 1/60 s frame at half speed is 1/120 s of game time, while the unscaled delta stays at 1/60
  // s.
  for (float d : counter->updateDeltas) EXPECT_FLOAT_EQ(d, 1.0f / 120.0f);
  for (float d : counter->unscaledDeltas) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
}

TEST(FrameClock, TimeScaleZeroStopsGameTimeButNotFrames) {
  engine::World world;
  world.GetClock().SetTargetFrameRate(60);
  StepCounter* counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
  for (int i = 0; i < 6; ++i) world.RunFrame();
  const double gameTime = world.GetClock().GameTime();
  const int steps = counter->steps;

  // The static call acts on the clock of the world created above, as the unchanged game time below
  // shows.
  engine::Time::SetTimeScale(-1.0f);  // taken as 0
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  for (int i = 0; i < 6; ++i) world.RunFrame();
  // Compared exactly, since a paused frame must add nothing at all, not merely very little.
  EXPECT_EQ(world.GetClock().GameTime(), gameTime);
  EXPECT_EQ(counter->steps, steps);
  EXPECT_EQ(counter->updateDeltas.back(), 0.0f);
  EXPECT_FLOAT_EQ(counter->unscaledDeltas.back(), 1.0f / 60.0f);
  EXPECT_EQ(engine::Time::FrameCount(), 12u);
}

TEST(FrameClock, ALongFrameOwesAtMostEightStepsAndDropsTheRest) {
  engine::World world;
  StepCounter* counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
  // One second owes 1 / 0.02 = 50 steps, but a single frame runs no more than 8 of them.
  world.RunFrame(1.0);
  EXPECT_EQ(counter->steps, 8);
  world.RunFrame(0.02);
  // The short frame owes one step of its own, and a remainder kept from the stall may add one
  // more, so 9 and 10 both pass.
  EXPECT_LE(counter->steps, 10) << "no burst of catch-up steps after a stall";
  EXPECT_GE(counter->steps, 9);
}

}  // namespace
