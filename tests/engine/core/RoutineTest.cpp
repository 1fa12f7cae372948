// Timed routines: when they resume, what they wait for, and how they end with their component.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"
#include "tests/engine/core/CallLog.h"

namespace {

using coretest::CallLog;
using coretest::Recorder;

// What a routine reports. Probes are declared before the world in every test, so they outlive the
// routines (which the world destroys with itself).
struct Probe {
  // Raised by the routine bodies themselves, so it shows how far a body got.
  int ticks = 0;
  bool ended = false;     // the routine's frame was destroyed
  bool finished = false;  // the body ran to its end
  // Stays 0 if the routine never resumed, since the first frame counts as 1.
  std::uint64_t resumedFrame = 0;
  double resumedTime = -1;
  // Lets a body reach its own handle. It is set only after StartRoutine() has returned, so it is
  // still empty while the body runs to its first wait.
  engine::RoutineHandle handle;
};

// Marks the probe when the routine's frame goes away, however the routine ended.
struct EndMark {
  // Declared as the first local of a routine's body, so its destructor runs when the body ends,
  // when an exception unwinds it, or when a suspended routine is destroyed. If the body never
  // began, there is no mark and the probe stays untouched.
  Probe* probe;
  ~EndMark() { probe->ended = true; }
};

// Reads the clock of the current world, so a world must exist when this is called.
double GameTime() { return engine::World::Current()->GetClock().GameTime(); }

engine::Routine WaitSecondsThenRecord(double seconds, Probe* p) {
  EndMark mark{p};
  co_await engine::WaitSeconds(seconds);
  p->resumedFrame = engine::Time::FrameCount();
  p->resumedTime = GameTime();
  p->finished = true;
}

// Has no end of its own, so it stops only when something else ends it. It counts once when started
// and once per resume: a start and two frames give 3 ticks.
engine::Routine Ticker(Probe* p) {
  EndMark mark{p};
  for (;;) {
    ++p->ticks;
    co_await engine::NextFrame();
  }
}

// The name is taken by value because the routine keeps its parameters across waits, and a
// reference to a temporary string would dangle after the first one. With frames = 2 it logs one
// "runs" and two "resumed" lines, and ends right after the last.
engine::Routine LogFrames(std::string name, int frames) {
  CallLog::Add(name + " runs");
  for (int i = 0; i < frames; ++i) {
    co_await engine::NextFrame();
    CallLog::Add(name + " resumed");
  }
}

TEST(Routines, WaitSecondsResumesInTheFirstFrameAtOrAfterItsTime) {
  struct Case {
    const char* name;
    bool startInFirstFrame;  // in the first frame's OnStart (game time 1/60) or before any frame
    double timeScale;
    double seconds;
    std::uint64_t expectedFrame;
  };
  // At 60 frames a second, 0.8 s is 48 frames. Started at 1/60 s, the wait is due at 49/60 s,
  // which is frame 49. 0.81 s is 48.6 frames, so it resumes in frame 49. At half speed a frame
  // adds 1/120 s of game time, so 0.8 s takes 96 frames.
  const Case cases[] = {
      {"0.8 s from time 0", false, 1.0, 0.8, 48},
      {"0.8 s from the first frame", true, 1.0, 0.8, 49},
      {"a little more than 48 frames", false, 1.0, 0.81, 49},
      {"one frame", false, 1.0, 1.0 / 60.0, 1},
      {"0.8 s of game time at half speed", false, 0.5, 0.8, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe;
    double startTime = -1;
    engine::World world;
    world.GetClock().SetTargetFrameRate(60);
    world.GetClock().SetTimeScale(c.timeScale);
    Recorder* r = world.CreateObject("Waiter")->AddComponent<Recorder>();
    auto start = [&](Recorder& self) {
      // Read just before the start, as this is the time the wait counts from.
      startTime = GameTime();
      self.StartRoutine(WaitSecondsThenRecord(c.seconds, &probe));
    };
    if (c.startInFirstFrame) {
      // OnStart is called inside the first frame, when the clock has already moved on by one step.
      // The direct call below happens at time 0.
      r->onStart = start;
    } else {
      start(*r);
    }
    // The limit keeps a routine that never resumes from hanging the test. The longest case needs
    // 96 frames.
    for (int frame = 0; frame < 200 && !probe.finished; ++frame) world.RunFrame();

    ASSERT_TRUE(probe.finished);
    EXPECT_EQ(probe.resumedFrame, c.expectedFrame);
    const double frameTime = 1.0 / 60.0 * c.timeScale;
    EXPECT_NEAR(probe.resumedTime, static_cast<double>(c.expectedFrame) * frameTime, 1e-9);
    // The small slack absorbs rounding from adding up many steps of 1/60 s. Together with the next
    // check it pins the exact frame: for 0.81 s it resumes at 49/60 = 0.8167 s, while the frame
    // before, at 0.8 s, was too early.
    EXPECT_GE(probe.resumedTime + 1e-7, startTime + c.seconds);
    EXPECT_LT(probe.resumedTime - frameTime, startTime + c.seconds) << "one frame earlier was too soon";
    EXPECT_TRUE(probe.ended);
    CallLog::Clear();
  }
}

TEST(Routines, ARoutineRunsAtOnceToItsFirstWaitAndResumesBetweenUpdateAndLateUpdate) {
  engine::World world;
  CallLog::Clear();
  // Set before the component is created, so that its creation callbacks stay out of the expected
  // list too.
  CallLog::Muted() = {"OnCreate", "OnEnable", "OnStart", "OnPhysicsStep"};
  Recorder* r = world.CreateObject("A")->AddComponent<Recorder>();
  engine::RoutineHandle handle;
  r->onUpdate = [&](Recorder& self) {
    // Started from OnUpdate, the body logs "routine runs" at once. The routine stage of frame 1 is
    // still to come, but it does not resume this new wait, so the first "resumed" belongs to frame
    // 2.
    if (engine::Time::FrameCount() == 1) handle = self.StartRoutine(LogFrames("routine", 2));
  };
  for (int frame = 1; frame <= 4; ++frame) {
    CallLog::Add("frame " + std::to_string(frame));
    world.RunFrame();
    // One of the two waits is still open after frame 2. The routine ends in frame 3.
    if (frame == 2) {
      EXPECT_TRUE(handle.IsRunning());
    }
  }
  EXPECT_FALSE(handle.IsRunning());
  // An ended routine must also leave the scheduler, not just report that it has stopped.
  EXPECT_EQ(world.Routines().Count(), 0u);
  // clang-format off
  const std::vector<std::string> expected = {
      "frame 1", "A.OnUpdate", "routine runs", "A.OnLateUpdate",
      "frame 2", "A.OnUpdate", "routine resumed", "A.OnLateUpdate",
      "frame 3", "A.OnUpdate", "routine resumed", "A.OnLateUpdate",
      "frame 4", "A.OnUpdate", "A.OnLateUpdate",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
  CallLog::Clear();
}

TEST(Routines, RoutinesResumeInStartOrderAndOneStartedByAnotherWaitsForTheNextFrame) {
  engine::World world;
  CallLog::Clear();
  Recorder* r = world.CreateObject("A")->AddComponent<Recorder>();
  // Drops what the component logged while it was being created, before the muted list is set.
  CallLog::Clear();
  CallLog::Muted() = {"OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate", "OnLateUpdate"};
  struct Starter {
    // A static function with parameters, not a capturing lambda: parameters are kept with the
    // routine, whereas a lambda's captures live in the lambda object, which may be gone when the
    // routine resumes.
    static engine::Routine Run(Recorder* owner) {
      CallLog::Add("outer runs");
      co_await engine::NextFrame();
      CallLog::Add("outer resumed");
      // The inner routine runs to its first wait inside this call, so "inner runs" is logged
      // before "second resumed". The pass already under way does not resume it. From frame 2 on it
      // comes last, because it was started last.
      owner->StartRoutine(LogFrames("inner", 1));
      co_await engine::NextFrame();
      CallLog::Add("outer resumed");
    }
  };
  // Both starts run their bodies to the first wait here, before frame 1. All three routines end in
  // frame 2, so frame 3 logs nothing.
  r->StartRoutine(Starter::Run(r));
  r->StartRoutine(LogFrames("second", 2));
  for (int frame = 1; frame <= 3; ++frame) {
    CallLog::Add("frame " + std::to_string(frame));
    world.RunFrame();
  }
  // clang-format off
  const std::vector<std::string> expected = {
      "outer runs", "second runs",
      "frame 1", "outer resumed", "inner runs", "second resumed",
      "frame 2", "outer resumed", "second resumed", "inner resumed",
      "frame 3",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
  CallLog::Clear();
}

TEST(Routines, WaitUntilResumesInTheFirstLaterFrameWhoseUpdateMadeItsConditionTrue) {
  struct Case {
    const char* name;
    std::uint64_t trueFromFrame;  // set in OnUpdate of this frame
    std::uint64_t expectedFrame;
  };
  const Case cases[] = {
      {"true in a later frame's update", 3, 3},
      {"already true where it starts", 1, 2},  // started in OnUpdate of frame 1: checked from frame 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe;
    // Declared before the world, because the waiting routine keeps a pointer to it.
    bool flag = false;
    engine::World world;
    Recorder* r = world.CreateObject("A")->AddComponent<Recorder>();
    r->onUpdate = [&](Recorder& self) {
      std::uint64_t frame = engine::Time::FrameCount();
      // The flag is set before the routine is started in the same update, so in the second case
      // the condition is already true when the wait begins. It still has to wait for the check in
      // frame 2. In the first case the update of frame 3 sets the flag and the routine stage of
      // that same frame sees it.
      if (frame == c.trueFromFrame) flag = true;
      if (frame == 1) {
        struct Waiter {
          static engine::Routine Run(bool* flag, Probe* p) {
            // The condition captures the pointer by value, since it is called again in later
            // frames.
            co_await engine::WaitUntil([flag] { return *flag; });
            p->resumedFrame = engine::Time::FrameCount();
          }
        };
        self.StartRoutine(Waiter::Run(&flag, &probe));
      }
    };
    for (int frame = 1; frame <= 5; ++frame) world.RunFrame();
    EXPECT_EQ(probe.resumedFrame, c.expectedFrame);
    CallLog::Clear();
  }
}

TEST(Routines, AwaitingAHandleWaitsUntilThatRoutineHasEnded) {
  Probe first, waiter, late;
  engine::World world;
  Recorder* r = world.CreateObject("A")->AddComponent<Recorder>();
  struct AwaitOther {
    static engine::Routine Run(engine::RoutineHandle other, Probe* p) {
      co_await other;
      p->resumedFrame = engine::Time::FrameCount();
      p->finished = true;
    }
  };
  // 0.1 s is six frames of 1/60 s.
  first.handle = r->StartRoutine(WaitSecondsThenRecord(0.1, &first));  // ends in frame 6
  // Started after the awaited routine, so its turn comes later in the same pass, and in frame 6 it
  // finds the other one already ended.
  r->StartRoutine(AwaitOther::Run(first.handle, &waiter));
  for (int frame = 1; frame <= 8; ++frame) world.RunFrame();
  EXPECT_EQ(first.resumedFrame, 6u);
  EXPECT_EQ(waiter.resumedFrame, 6u) << "it is resumed after the awaited one in the same pass";

  // A routine that has already ended is awaited until the next frame's routine stage.
  r->StartRoutine(AwaitOther::Run(first.handle, &late));
  // Awaiting an ended routine still suspends instead of running straight on. Eight frames have
  // passed, so the resume comes in frame 9.
  EXPECT_FALSE(late.finished);
  world.RunFrame();
  EXPECT_EQ(late.resumedFrame, 9u);
  CallLog::Clear();
}

TEST(Routines, ARoutineEndsWithItsComponentOrItsObjectsDeactivationAndStaysEnded) {
  struct Case {
    const char* name;
    // Ends the routine in the way the case describes. The handle is needed only by the case that
    // stops it directly.
    std::function<void(engine::World&, Recorder&, engine::RoutineHandle&)> end;
    bool endsAtOnce;  // or at the end of the next frame, with the queued destroy
  };
  const Case cases[] = {
      {"its component is destroyed", [](engine::World&, Recorder& r, auto&) { engine::Destroy(r); }, false},
      {"its object is destroyed", [](engine::World&, Recorder& r, auto&) { r.Owner().Destroy(); }, false},
      {"its object's parent is destroyed",
       [](engine::World&, Recorder& r, auto&) { r.Owner().Parent()->Destroy(); }, false},
      {"its object is deactivated", [](engine::World&, Recorder& r, auto&) { r.Owner().SetActive(false); },
       true},
      {"its object's parent is deactivated",
       [](engine::World&, Recorder& r, auto&) { r.Owner().Parent()->SetActive(false); }, true},
      {"it is stopped by its handle", [](engine::World&, Recorder& r, auto& h) { r.StopRoutine(h); }, true},
      {"its component stops all its routines",
       [](engine::World&, Recorder& r, auto&) { r.StopAllRoutines(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe;
    engine::World world;
    engine::SceneObject* parent = world.CreateObject("Parent");
    Recorder* r = world.CreateObject("Owner", parent)->AddComponent<Recorder>();
    // The raw pointer dangles once a queued destroy has been carried out, so this ref tells later
    // whether the component still exists.
    engine::Ref<Recorder> ref(r);
    engine::RoutineHandle handle = r->StartRoutine(Ticker(&probe));
    // A copy taken before the end must report the end as well.
    engine::RoutineHandle copy = handle;
    world.RunFrame();
    world.RunFrame();
    // One tick from the start and one from each of the two frames.
    ASSERT_EQ(probe.ticks, 3);

    c.end(world, *r, handle);
    // Stopping and deactivating destroy the routine within the call. A queued destroy leaves it
    // alive until the end of the next frame.
    EXPECT_EQ(probe.ended, c.endsAtOnce);
    world.RunFrame();
    EXPECT_TRUE(probe.ended);
    EXPECT_FALSE(copy.IsRunning());
    const int ticks = probe.ticks;
    // With a queued destroy the routine may be resumed once more in that last frame, which allows
    // 3 + 1 = 4 ticks.
    EXPECT_LE(ticks, 4);
    // Skipped where the component itself was destroyed, as there is nothing left to reactivate.
    if (ref) {
      // Coming back does not bring the routine back.
      ref->Owner().SetActive(true);
      // Either the object or its parent may have been the one switched off, so both are switched
      // on again before checking that the component is active.
      if (ref->Owner().Parent()) ref->Owner().Parent()->SetActive(true);
      ASSERT_TRUE(ref->IsActiveAndEnabled());
    }
    for (int i = 0; i < 3; ++i) world.RunFrame();
    EXPECT_EQ(probe.ticks, ticks);
    EXPECT_EQ(world.Routines().Count(), 0u);
    CallLog::Clear();
  }
}

TEST(Routines, ADisabledComponentKeepsItsRoutinesRunning) {
  Probe probe;
  engine::World world;
  Recorder* r = world.CreateObject("Owner")->AddComponent<Recorder>();
  engine::RoutineHandle handle = r->StartRoutine(Ticker(&probe));
  // Only the component is switched off and its object stays active. That does not touch running
  // routines, unlike deactivating the object.
  r->SetEnabled(false);
  for (int i = 0; i < 3; ++i) world.RunFrame();
  // One tick from the start and three from the frames.
  EXPECT_EQ(probe.ticks, 4);
  EXPECT_TRUE(handle.IsRunning());
  CallLog::Clear();
}

TEST(Routines, ADisabledComponentsRoutinesStillEndWhenItsObjectIsDeactivated) {
  Probe probe;
  engine::World world;
  Recorder* r = world.CreateObject("Owner")->AddComponent<Recorder>();
  engine::RoutineHandle handle = r->StartRoutine(Ticker(&probe));
  r->SetEnabled(false);
  world.RunFrame();
  // The component was already disabled, so the deactivation must reach its routines even though
  // the component itself was not active before.
  r->Owner().SetActive(false);
  EXPECT_TRUE(probe.ended);
  EXPECT_FALSE(handle.IsRunning());
  world.RunFrame();
  // One tick from the start and one from the single frame before the deactivation. The frame after
  // it adds none.
  EXPECT_EQ(probe.ticks, 2);
  CallLog::Clear();
}

TEST(Routines, ARoutineThatEndsItselfOrItsOwnerStopsAtItsNextWait) {
  struct Case {
    const char* name;
    void (*act)(Recorder&, engine::RoutineHandle&);
    // If true, the act runs inside the StartRoutine() call, before the probe has its handle. That
    // is why stopping by handle has no such case.
    bool beforeFirstWait;
  };
  const Case cases[] = {
      {"stops itself by its handle", [](Recorder& r, engine::RoutineHandle& h) { r.StopRoutine(h); }, false},
      {"stops all routines of its component",
       [](Recorder& r, engine::RoutineHandle&) { r.StopAllRoutines(); }, false},
      {"stops all routines before its first wait",
       [](Recorder& r, engine::RoutineHandle&) { r.StopAllRoutines(); }, true},
      {"deactivates its own object", [](Recorder& r, engine::RoutineHandle&) { r.Owner().SetActive(false); },
       false},
      {"deactivates its own object before its first wait",
       [](Recorder& r, engine::RoutineHandle&) { r.Owner().SetActive(false); }, true},
      {"destroys its own object", [](Recorder& r, engine::RoutineHandle&) { r.Owner().Destroy(); }, false},
      {"destroys its own component", [](Recorder& r, engine::RoutineHandle&) { engine::Destroy(r); }, false},
  };
  struct SelfEnding {
    // The case is passed by pointer and kept across waits. The table outlives each world, so the
    // pointer stays valid.
    static engine::Routine Run(Recorder* owner, const Case* c, Probe* p) {
      EndMark mark{p};
      if (!c->beforeFirstWait) co_await engine::NextFrame();
      c->act(*owner, p->handle);
      // Ending a routine from within its own body must not destroy it while it is still running,
      // so this line is still reached. The routine is taken away once it has suspended at the wait
      // below.
      ++p->ticks;  // the body goes on to its next wait
      co_await engine::NextFrame();
      p->finished = true;  // never reached
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe;
    engine::World world;
    Recorder* r = world.CreateObject("Owner")->AddComponent<Recorder>();
    probe.handle = r->StartRoutine(SelfEnding::Run(r, &c, &probe));
    for (int i = 0; i < 4; ++i) world.RunFrame();
    // Exactly one tick shows that the body went on after the act and was not resumed after that.
    EXPECT_EQ(probe.ticks, 1);
    EXPECT_FALSE(probe.finished);
    EXPECT_TRUE(probe.ended);
    EXPECT_EQ(world.Routines().Count(), 0u);
    CallLog::Clear();
  }
}

TEST(Routines, StartingOnAComponentThatIsNotActiveFailsWithAnError) {
  Probe probe;
  engine::World world;
  Recorder* r = world.CreateObject("Owner")->AddComponent<Recorder>();
  // The object stays active, so a disabled component alone is enough to refuse a new routine,
  // although routines already running would go on.
  r->SetEnabled(false);
  engine::LogCapture log;
  engine::RoutineHandle handle = r->StartRoutine(Ticker(&probe));
  EXPECT_FALSE(handle.IsRunning());
  // Calling Ticker() only creates the routine. Its body begins when StartRoutine() accepts it,
  // which does not happen here.
  EXPECT_EQ(probe.ticks, 0) << "the body never ran";
  EXPECT_EQ(world.Routines().Count(), 0u);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Component::StartRoutine(): Recorder on Owner is not active"));
  CallLog::Clear();
}

TEST(Routines, AnExceptionInARoutineIsLoggedAndEndsIt) {
  Probe probe;
  engine::World world;
  Recorder* r = world.CreateObject("Owner")->AddComponent<Recorder>();
  struct Thrower {
    static engine::Routine Run(Probe* p) {
      EndMark mark{p};
      // Waiting first makes the exception come out of a resume during RunFrame(), not out of the
      // StartRoutine() call.
      co_await engine::NextFrame();
      throw std::runtime_error("boom");
    }
  };
  engine::LogCapture log;
  engine::RoutineHandle handle = r->StartRoutine(Thrower::Run(&probe));
  world.RunFrame();
  // Reaching this line shows that the exception did not leave RunFrame().
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "Routine: boom"));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(probe.ended);
  CallLog::Clear();
}

}  // namespace
