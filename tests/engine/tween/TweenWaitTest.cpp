// Routines that wait for tweens: when they resume and what they are told.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/tween/TweenWait.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Sequence;
using engine::Tween;
namespace Tweens = engine::Tweens;

// Runs routines on a host component that wait for a tween or sequence, then checks in which frame
// they go on and what the wait returned. Each waiting routine fills in a Report: true means the
// tween completed, false that it was killed, lost its target or was never active. If the outcome
// is already known the routine runs through inside StartRoutine; otherwise it resumes in the
// routine step of a later frame.
class Host : public engine::Component {
  M3D_TYPE(Host, engine::Component)
};

struct Report {
  bool resumed = false;
  bool completed = false;
  std::uint64_t frame = 0;
};

// The handle is taken by value, so the suspended coroutine holds its own copy. The report is only
// pointed to and has to outlive the routine.
engine::Routine WaitFor(Tween tween, Report* report) {
  report->completed = co_await engine::WaitForTween(tween);
  report->resumed = true;
  report->frame = engine::Time::FrameCount();
}

// Waits on the sequence itself, without the WaitForTween() wrapper.
engine::Routine WaitWithCoAwait(Sequence sequence, Report* report) {
  report->completed = co_await sequence;
  report->resumed = true;
  report->frame = engine::Time::FrameCount();
}

// Never returns by itself. A wait of zero seconds lasts until the next routine step, so the count
// rises by one per frame.
engine::Routine CountZeroWaits(int* count) {
  for (;;) {
    co_await engine::WaitSeconds(0);
    ++*count;
  }
}

class TweenWaitTest : public ::testing::Test {
 protected:
  Report report;  // outlives the world's routines
  engine::TestEngine engine;
  engine::SceneObject* box = engine.Create("Box");
  Host* host = box->AddComponent<Host>();
};

// Routines resume at one point of the frame, before the tweens move: a sequence that completes in
// frame 15 lets its routine go on in frame 16's routine step.
TEST_F(TweenWaitTest, RoutineResumesInTheRoutineStepAfterTheSequenceCompletes) {
  std::uint64_t completedFrame = 0;
  bool positionWasFinal = false;
  Sequence s = Tweens::NewSequence();
  // 0.24 s is 14.4 frames, so the move ends in frame 15.
  s.Append(Tweens::Move(*box, {1, 0, 0}, 0.24f));
  s.OnComplete([&] { completedFrame = engine::Time::FrameCount(); });
  host->StartRoutine(WaitWithCoAwait(s, &report));
  engine.Step(15);
  EXPECT_EQ(completedFrame, 15u);
  EXPECT_FALSE(report.resumed);
  // Read before the next step, to show that the object had arrived by the time the routine went
  // on.
  positionWasFinal = box->GetTransform().Position().x == 1.0f;
  engine.Step(1);
  EXPECT_TRUE(report.resumed);
  EXPECT_TRUE(report.completed);
  EXPECT_EQ(report.frame, 16u);
  EXPECT_TRUE(positionWasFinal);
}

TEST_F(TweenWaitTest, OtherRoutinesAreNotResumedTwiceInThatFrame) {
  int zeroWaits = 0;
  host->StartRoutine(CountZeroWaits(&zeroWaits));
  Tween t = Tweens::Move(*box, {1, 0, 0}, 0.1f);
  host->StartRoutine(WaitFor(t, &report));
  engine.Step(10);
  EXPECT_TRUE(report.resumed);
  // The tween ends after 6 frames. If waking its routine ran all routines once more, this count
  // would be above 10.
  EXPECT_EQ(zeroWaits, 10);
}

TEST_F(TweenWaitTest, KilledTweenResumesTheRoutineWithFalse) {
  Tween t = Tweens::Move(*box, {1, 0, 0}, 1.0f);
  host->StartRoutine(WaitFor(t, &report));
  engine.Step(5);
  // Killed between frames 5 and 6, so the routine hears of it in frame 6.
  t.Kill();
  engine.Step(1);
  EXPECT_TRUE(report.resumed);
  EXPECT_FALSE(report.completed);
  EXPECT_EQ(report.frame, 6u);
}

TEST_F(TweenWaitTest, DestroyedTargetResumesTheRoutineWithFalse) {
  engine::SceneObject* other = engine.Create("Other");
  Tween t = Tweens::Move(*other, {1, 0, 0}, 1.0f);
  host->StartRoutine(WaitFor(t, &report));
  engine.Step(5);
  other->Destroy();
  engine.Step(3);  // gone at the end of the next frame, let go by the tween step after, resumed next
  EXPECT_TRUE(report.resumed);
  EXPECT_FALSE(report.completed);
}

TEST_F(TweenWaitTest, InactiveHandleResumesAtOnce) {
  // No frame is stepped: the routine has finished when StartRoutine() returns.
  host->StartRoutine(WaitFor(Tween{}, &report));
  EXPECT_TRUE(report.resumed);
  EXPECT_FALSE(report.completed);
}

TEST_F(TweenWaitTest, KeptCompletedTweenResumesAtOnceWithTrue) {
  // Kept after completion, so the handle still knows that the tween completed and the wait can
  // return true.
  Tween t = Tweens::Move(*box, {1, 0, 0}, 0.1f).SetAutoKill(false);
  engine.Step(10);
  host->StartRoutine(WaitFor(t, &report));
  EXPECT_TRUE(report.resumed);
  EXPECT_TRUE(report.completed);
}

TEST_F(TweenWaitTest, RoutineEndsWithItsComponentWhileTheTweenGoesOn) {
  Tween t = Tweens::Move(*box, {1, 0, 0}, 0.5f);
  host->StartRoutine(WaitFor(t, &report));
  // Destroys only the component. The box stays, so its tween reaches the goal while the waiting
  // routine is dropped without resuming.
  engine::Destroy(*host);
  engine.Step(60);
  EXPECT_FALSE(report.resumed);
  EXPECT_EQ(box->GetTransform().Position().x, 1.0f);
}

}  // namespace
