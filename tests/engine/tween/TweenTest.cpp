// Single tweens: values at known frames, eases, delays, loops, the controls, and targets that die.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::LoopMode;
using engine::Tween;
namespace Tweens = engine::Tweens;

// Steps single tweens in a test world and compares the target's value, the handle's state and the
// callback counts at chosen frames. A tween is made by a Tweens function, shaped by chained
// setters and then moved on by engine.Step, where 60 steps are one second of unscaled time. The
// returned handle can outlive its tween, and IsActive() tells whether the tween still exists.
// Marker adds no behaviour; it is the owner component whose destruction ends a tween.
class Marker : public engine::Component {
  M3D_TYPE(Marker, engine::Component)
};

// One object at the origin in a test world at 60 frames per second.
class TweenTest : public ::testing::Test {
 protected:
  // Has to come before the box, whose initialiser creates the object through it.
  engine::TestEngine engine;
  engine::SceneObject* box = engine.Create("Box");

  float X() const { return box->GetTransform().Position().x; }
};

TEST_F(TweenTest, LinearMoveIsAtItsShareOfTheWayAtEachFrame) {
  int completions = 0;
  std::uint64_t completedFrame = 0;
  Tween t = Tweens::Move(*box, {6, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completions;
    completedFrame = engine::Time::FrameCount();
  });
  engine.Step(15);
  // 15 of 60 frames are a quarter of the way: 6 * 0.25 = 1.5.
  EXPECT_NEAR(X(), 1.5f, 1e-4f);
  engine.Step(15);
  EXPECT_NEAR(X(), 3.0f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  engine.Step(30);
  EXPECT_EQ(X(), 6.0f);  // lands on the goal itself
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completedFrame, 60u);
  EXPECT_FALSE(t.IsActive());  // disposed at completion
  // Steps on past the end to show that completion is not reported a second time.
  engine.Step(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EasesShapeTheWay) {
  struct Case {
    const char* name;
    bool setEase;
    Ease ease;
    float expectedAtHalf;
  };
  // The expected values are 6 m times the ease at 0.5: 0.75 gives 4.5, 0.125 gives 0.75 and 0.5
  // gives 3. In the first row the ease field is ignored, because setEase is false.
  const Case cases[] = {
      {"default is out-quad", false, Ease::Linear, 4.5f},
      {"in-cubic", true, Ease::InCubic, 0.75f},
      {"in-out sine", true, Ease::InOutSine, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left the box part of the way, and a move starts from wherever its target is.
    box->GetTransform().SetPosition({0, 0, 0});
    Tween t = Tweens::Move(*box, {6, 0, 0}, 1.0f);
    if (c.setEase) t.SetEase(c.ease);
    engine.Step(30);
    EXPECT_NEAR(X(), c.expectedAtHalf, 1e-4f);
    // The tween is only half done; left alive, it would go on moving the box during the next case.
    t.Kill();
  }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  // The handle is dropped here, and the tween still runs: it does not depend on a handle being
  // kept.
  Tweens::Move(*box, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  engine.Step(10);
  box->GetTransform().SetPosition({2, 0, 0});  // moved by someone else before the start
  // Reaches frame 30, where the 0.5 s delay is over but the move has made no way yet.
  engine.Step(20);
  EXPECT_EQ(X(), 2.0f);
  engine.Step(15);
  EXPECT_NEAR(X(), 3.0f, 1e-4f);  // half way from 2, not from 0
  engine.Step(15);
  EXPECT_EQ(X(), 4.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoOnByTheirCount) {
  struct Case {
    const char* name;
    LoopMode mode;
    int framesPlayed;
    float expected;
    bool complete;
  };
  // A 0.5 s linear move by 1 m, three loops.
  const Case cases[] = {
      {"restart, second loop", LoopMode::Restart, 45, 0.5f, false},
      {"restart, the end", LoopMode::Restart, 90, 1.0f, true},
      {"incremental, second loop", LoopMode::Incremental, 45, 1.5f, false},
      {"incremental, the end", LoopMode::Incremental, 90, 3.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box->GetTransform().SetPosition({0, 0, 0});
    int completions = 0;
    // SetAutoKill(false) keeps the tween after its last loop, so that IsComplete() can still be
    // asked in the rows that play to the end.
    Tween t = Tweens::Move(*box, {1, 0, 0}, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(3, c.mode)
                  .SetAutoKill(false)
                  .OnComplete([&] { ++completions; });
    // The duration counts all loops: 3 * 0.5 s.
    EXPECT_NEAR(t.Duration(), 1.5f, 1e-6f);
    // 45 frames are one and a half loops. Restart is then at 0.5 again, while Incremental adds the
    // finished loop: 1 + 0.5 = 1.5.
    engine.Step(c.framesPlayed);
    EXPECT_NEAR(X(), c.expected, 1e-4f);
    EXPECT_EQ(t.IsComplete(), c.complete);
    EXPECT_EQ(completions, c.complete ? 1 : 0);
    t.Kill();
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  int completions = 0;
  Tween t = Tweens::Move(*box, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
    ++completions;
  });
  // 600 frames are 20 whole loops, and the 15 more are half of the next one, hence 0.5.
  engine.Step(600 + 15);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_NEAR(X(), 0.5f, 1e-3f);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(std::isinf(t.Duration()));
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
  Tween t = Tweens::Move(*box, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  engine.Step(15);
  t.Pause();
  engine.Step(30);
  EXPECT_NEAR(X(), 0.25f, 1e-4f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  // The 30 paused frames do not count: 15 before the pause and 45 after it make up the 60 frames
  // of the move.
  engine.Step(45);
  EXPECT_EQ(X(), 1.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCallbacks) {
  int calls = 0;
  Tween t = Tweens::Move(*box, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
  engine.Step(30);
  // Unlike Complete(), this neither jumps to the goal nor runs OnComplete.
  t.Kill();
  engine.Step(60);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(t.IsActive());
  // A dead handle does nothing.
  t.Restart().Play();
  t.Complete();
  engine.Step(5);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsOnCompleteOnce) {
  int calls = 0;
  Tween t =
      Tweens::Move(*box, {1, 0, 0}, 1.0f).SetLoops(2, LoopMode::Incremental).OnComplete([&] { ++calls; });
  engine.Step(10);
  // Called during the first loop, it goes to the end of the last one: two incremental loops of 1 m
  // give 2. Position and callback are both done when the call returns, without a step.
  t.Complete();
  EXPECT_EQ(X(), 2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.IsActive());
  t.Complete();
  engine.Step(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KeptTweenStaysAfterCompletionAndRestartsFromItsStart) {
  int calls = 0;
  Tween t = Tweens::Move(*box, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
    ++calls;
  });
  // Paused before its first step, so the tween has not moved anything yet.
  t.Pause();
  engine.Step(30);
  EXPECT_EQ(X(), 0.0f);  // made paused, nothing moves
  // Restart() also ends the pause; no Play() is needed.
  t.Restart();
  engine.Step(30);
  // A kept tween that has finished is active and complete but not playing.
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(calls, 1);
  t.Restart();
  EXPECT_EQ(X(), 0.0f);  // the start value is back at once
  engine.Step(15);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  engine.Step(15);
  // OnComplete runs once for each play through, not once in the tween's life.
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, RestartFromItsOwnOnCompletePlaysAgain) {
  int calls = 0;
  Tween t = Tweens::Move(*box, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
  // Set in a statement of its own because the callback captures the handle, which must exist
  // first. The lambda is mutable so that it can call Restart() on its copy. With 30 frames a play,
  // 100 frames leave room for three; the third call does not restart, and only then is the tween
  // disposed. Disposal must therefore wait until OnComplete has returned.
  t.OnComplete([&calls, t]() mutable {
    if (++calls < 3) t.Restart();
  });
  engine.Step(100);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
  int updates = 0, completions = 0;
  Tween t =
      Tweens::Move(*box, {1, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  engine.Step(10);
  box->Destroy();
  engine.Step(1);  // the object goes at the end of this frame; the tween still moved in it
  // Counted only after the frame of the destruction, since the tween still updates in that one.
  int updatesBefore = updates;
  engine.Step(60);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(engine.Log().Lines().empty());
}

TEST_F(TweenTest, PausedTweenOfADestroyedTargetIsDisposedToo) {
  Tween t = Tweens::Scale(*box, 2.0f, 1.0f).SetAutoKill(false);
  t.Pause();
  box->Destroy();
  // Takes two steps: the object goes at the end of the first, and the tween step of the second
  // finds it gone. Neither the pause nor the switched-off auto kill may keep the tween alive.
  engine.Step(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenTiedToAnOwnerDiesWithIt) {
  auto* owner = engine.Create("Owner")->AddComponent<Marker>();
  int completions = 0;
  // The owner is a component on another object, so the box itself lives on and only the tie to the
  // owner can end the tween.
  Tween t = Tweens::Move(*box, {1, 0, 0}, 1.0f).SetOwner(*owner).OnComplete([&] { ++completions; });
  engine.Step(10);
  engine::Destroy(*owner);
  // Frame 80 is well past frame 60, where the move would have completed if it had gone on.
  engine.Step(70);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_LT(X(), 1.0f);
}

TEST_F(TweenTest, RunsOnGameTime) {
  engine.GetWorld().GetClock().SetTimeScale(0.5);
  Tween t = Tweens::Move(*box, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  // At half speed 60 frames are only 0.5 s of game time, so the 1 s move needs 120 frames.
  engine.Step(60);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  engine.Step(60);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LocalMovesAndScalesActOnLocalValues) {
  engine::SceneObject* child = engine.Create("Child", box);
  box->GetTransform().SetPosition({10, 0, 0});
  box->GetTransform().SetLocalScale(glm::vec3(2));
  Tweens::MoveLocal(*child, {1, 0, 0}, 0.5f);
  Tweens::Scale(*child, glm::vec3(3, 1, 1), 0.5f);
  engine.Step(30);
  EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
  // The parent's scale and position apply on top of the local value: 10 + 2 * 1 = 12.
  EXPECT_NEAR(child->GetTransform().Position().x, 12.0f, 1e-4f);
  EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(3, 1, 1));
}

TEST_F(TweenTest, RotateTurnsTheShorterWayToTheGoal) {
  glm::quat goal = engine::Math::FromEuler({0, 90, 0});
  Tweens::RotateLocal(*box, goal, 1.0f).SetEase(Ease::Linear);
  engine.Step(30);
  // Half of the shorter way is 45 degrees; the long way round would be at -135. Rotations are
  // compared by the angle between them rather than by their Euler angles.
  EXPECT_NEAR(engine::Math::Angle(box->GetTransform().LocalRotation(), engine::Math::FromEuler({0, 45, 0})),
              0.0f, 0.01f);
  engine.Step(30);
  EXPECT_NEAR(engine::Math::Angle(box->GetTransform().Rotation(), goal), 0.0f, 1e-3f);
}

TEST_F(TweenTest, SpinOf720DegreesPassesThrough360AndEndsWhereItStarted) {
  glm::quat start = engine::Math::FromEuler({0, 30, 0});
  box->GetTransform().SetLocalRotation(start);
  // Start and end are the same orientation, so blending between the two rotations would not turn
  // the box at all. The spin has to work from the angle.
  Tweens::Spin(*box, engine::Math::Up, 720.0f, 2.0f).SetEase(Ease::Linear);
  // Add up the turn of the forward direction frame by frame.
  auto yaw = [&] {
    glm::vec3 f = box->GetTransform().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
  };
  float last = yaw(), turned = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    engine.Step(1);
    // A frame turns 720 / 120 = 6 degrees. DeltaAngle takes the short difference, so the jump of
    // atan2 from 180 to -174 still counts as 6.
    turned += engine::Math::DeltaAngle(last, yaw());
    last = yaw();
    if (frame == 60) {
      SCOPED_TRACE("one turn of 360 degrees");
      EXPECT_NEAR(turned, 360.0f, 0.01f);
      EXPECT_NEAR(engine::Math::Angle(box->GetTransform().LocalRotation(), start), 0.0f, 0.01f);
    }
    if (frame == 90) {
      // Frame 90 is 540 degrees, one and a half turns, which leaves the box facing opposite to its
      // start.
      EXPECT_NEAR(engine::Math::Angle(box->GetTransform().LocalRotation(), start), 180.0f, 0.01f);
    }
  }
  EXPECT_NEAR(turned, 720.0f, 0.01f);
  EXPECT_NEAR(engine::Math::Angle(box->GetTransform().LocalRotation(), start), 0.0f, 0.01f);
}

TEST_F(TweenTest, SpinTurnsAboutTheObjectsOwnAxis) {
  // Lying on its side, the object's own up is the world's right.
  box->GetTransform().SetLocalRotation(engine::Math::FromEuler({0, 0, -90}));
  Tweens::Spin(*box, engine::Math::Up, 90.0f, 0.5f);
  engine.Step(30);
  glm::vec3 forward = box->GetTransform().Forward();
  // About the world's up the forward direction would have stayed level, with y at 0. The sign is
  // left open by the abs.
  EXPECT_NEAR(std::abs(forward.y), 1.0f, 1e-4f);  // forward turned about world x, into the vertical
}

TEST_F(TweenTest, FloatAndVectorTweensGoThroughGetterAndSetter) {
  float fill = 0.0f;
  glm::vec4 colour{1, 1, 1, 1};
  // With no target object nothing ends this tween early, so the variables captured by reference
  // must live as long as it runs.
  Tweens::Float(
      nullptr, [&] { return fill; }, [&](float v) { fill = v; }, 0.5f, 0.2f)
      .SetEase(Ease::Linear);
  Tweens::Vector4(
      nullptr, [&] { return colour; }, [&](glm::vec4 v) { colour = v; }, {1, 0, 0, 0}, 0.2f)
      .SetEase(Ease::Linear);
  engine.Step(6);
  // 6 of 12 frames are half way: the fill from 0 to 0.5 is at 0.25, and green from 1 to 0 is at
  // 0.5.
  EXPECT_NEAR(fill, 0.25f, 1e-5f);
  EXPECT_NEAR(colour.g, 0.5f, 1e-5f);
  engine.Step(6);
  EXPECT_EQ(fill, 0.5f);
  EXPECT_EQ(colour, glm::vec4(1, 0, 0, 0));
}

TEST_F(TweenTest, FloatTweenWithADestroyedTargetEndsQuietly) {
  float value = 0.0f;
  // The value does not belong to the box; passing the box only ties the tween's life to it.
  Tween t = Tweens::Float(
      box, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  engine.Step(10);
  box->Destroy();
  engine.Step(1);
  float held = value;
  engine.Step(60);
  EXPECT_EQ(value, held);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RefusesWhatCannotBeDone) {
  // A refused tween still returns a handle, an inactive one, so the chained call is valid.
  EXPECT_FALSE(Tweens::Float(
                   nullptr, nullptr, [](float) {}, 1.0f, 1.0f)
                   .IsActive());
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Error, "Tweens::Float(): both the getter and the setter"));
  Tween t = Tweens::Move(*box, {1, 0, 0}, 1.0f).SetLoops(0);
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Warning, "Tween::SetLoops(): 0 loops"));
  // The refused count leaves the tween at a single loop of 1 s.
  EXPECT_NEAR(t.Duration(), 1.0f, 1e-6f);
}

}  // namespace
