// Sequences: where appended, joined and inserted tweens and callbacks fall on the time line, loops,
// nesting, the controls, and a target that dies inside a sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::LoopMode;
using engine::Sequence;
using engine::Tween;
namespace Tweens = engine::Tweens;

// Builds sequences in a test world, steps it by whole frames and checks both where the objects are
// and when callbacks ran. Callbacks made by Note append an Entry, a name with the frame it ran in,
// to the fixture's log, which a test then compares as a whole. At 60 frames per second a time on
// the sequence's line becomes a frame by multiplying by 60, so 0.25 s is frame 15.
struct Entry {
  std::string what;
  std::uint64_t frame;
  // Lets whole vectors of entries be compared, so a missing, extra, reordered or late callback
  // fails the test.
  bool operator==(const Entry&) const = default;
};

// GoogleTest prints values through this operator, so a failure reads like "a done@30". It has to
// stay in the namespace of Entry to be found.
std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << e.what << "@" << e.frame; }

class SequenceTest : public ::testing::Test {
 protected:
  // Declared before the objects because their initialisers call it. Inside the class
  // "engine.Create" means this member, while "engine::" still finds the namespace, since a name
  // before "::" is never looked up as a variable.
  engine::TestEngine engine;
  engine::SceneObject* a = engine.Create("A");
  engine::SceneObject* b = engine.Create("B");
  engine::SceneObject* c = engine.Create("C");
  std::vector<Entry> log;

  // The name is captured by copy because the parameter is gone by the time the callback runs.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back({what, engine::Time::FrameCount()}); };
  }
  static float X(engine::SceneObject* o) { return o->GetTransform().Position().x; }
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksFallWhereTheyArePlaced) {
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Move(*a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("a done")))
      .Join(Tweens::Move(*b, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).OnStart(Note("b starts")))
      .AppendCallback(Note("after the moves"))
      .Insert(1.0f, Tweens::Move(*c, {3, 0, 0}, 0.25f).OnStart(Note("c starts")))
      .InsertCallback(0.25f, Note("a quarter in"))
      .AppendInterval(0.5f);
  s.OnComplete(Note("sequence done"));
  // The inserted move runs from 1.0 to 1.25 s and so sets the end of the line. The appended
  // interval counts from there: 1.25 + 0.5 = 1.75 s.
  EXPECT_NEAR(s.Duration(), 1.75f, 1e-6f);

  engine.Step(15);
  EXPECT_NEAR(X(a), 0.5f, 1e-4f);
  EXPECT_NEAR(X(b), 1.0f, 1e-4f);  // joined: runs with a
  engine.Step(90);
  EXPECT_EQ(X(a), 1.0f);
  EXPECT_EQ(X(c), 3.0f);
  // Entries of one frame are ordered too: at frame 30 the move's own completion comes before the
  // callback appended behind it. A start at time 0 is logged in frame 1, the first one stepped.
  const std::vector<Entry> expected = {
      {"b starts", 1},         {"a quarter in", 15}, {"a done", 30},
      {"after the moves", 30}, {"c starts", 60},     {"sequence done", 105},
  };
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependIntervalMovesEverythingLater) {
  Sequence s = Tweens::NewSequence();
  // The interval shifts what is already placed: the callback goes from 0 to 0.5 s (frame 30) and
  // the move now ends at 1.0 s (frame 60).
  s.AppendCallback(Note("first")).Append(Tweens::Move(*a, {1, 0, 0}, 0.5f)).PrependInterval(0.5f);
  s.OnComplete(Note("done"));
  engine.Step(29);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(X(a), 0.0f);
  engine.Step(31);
  const std::vector<Entry> expected = {{"first", 30}, {"done", 60}};
  EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, RestartLoopsPutTheStartValuesBackAndRunCallbacksEachLoop) {
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Move(*a, {1, 0, 0}, 0.25f).SetEase(Ease::Linear))
      .Append(Tweens::Move(*a, {1, 1, 0}, 0.25f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, Note("turn"));
  s.SetLoops(3);
  s.OnComplete(Note("done"));
  engine.Step(33);  // 3 frames into the second loop: back near the start
  // One loop is 30 frames, so frame 33 is 3 of 15 frames into the first move: 3 / 15 = 0.2. The y
  // value must be 0 again as well, which shows that the second move was also undone.
  EXPECT_NEAR(X(a), 0.2f, 1e-4f);
  EXPECT_NEAR(a->GetTransform().Position().y, 0.0f, 1e-4f);
  engine.Step(60);
  const std::vector<Entry> expected = {{"turn", 15}, {"turn", 45}, {"turn", 75}, {"done", 90}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(a->GetTransform().Position(), glm::vec3(1, 1, 0));
}

TEST_F(SequenceTest, IncrementalLoopsGoOnFromWhereTheLastLoopEnded) {
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Move(*a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear)).SetLoops(3, LoopMode::Incremental);
  engine.Step(45);
  // Frame 45 is one and a half loops: 1 m from the first and 0.5 m from the second. Restarting
  // loops would give 0.5 here.
  EXPECT_NEAR(X(a), 1.5f, 1e-4f);
  engine.Step(45);
  EXPECT_EQ(X(a), 3.0f);
}

TEST_F(SequenceTest, NestedSequencesKeepTheirOwnTimeLine) {
  Sequence inner = Tweens::NewSequence();
  inner.AppendInterval(0.25f).AppendCallback(Note("inner middle")).Append(Tweens::Move(*a, {1, 0, 0}, 0.25f));
  // Loops have to be set before the sequence is appended, since SetLoops() is refused on a tween
  // that is already placed.
  inner.SetLoops(2);
  Sequence outer = Tweens::NewSequence();
  outer.AppendInterval(0.5f).Append(inner).AppendCallback(Note("outer end"));
  EXPECT_NEAR(outer.Duration(), 1.5f, 1e-6f);
  engine.Step(90);
  // The inner line starts at 0.5 s and lasts 0.5 s per loop, so its callback falls at 0.75 s and
  // 1.25 s, frames 45 and 75.
  const std::vector<Entry> expected = {{"inner middle", 45}, {"inner middle", 75}, {"outer end", 90}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(X(a), 1.0f);
}

TEST_F(SequenceTest, CompleteRunsTheCallbacksStillDueOnce) {
  Sequence s = Tweens::NewSequence();
  s.InsertCallback(0.1f, Note("early"))
      .InsertCallback(0.9f, Note("late"))
      .Append(Tweens::Move(*a, {1, 0, 0}, 1.0f));
  s.OnComplete(Note("done"));
  engine.Step(12);
  s.Complete();
  EXPECT_EQ(X(a), 1.0f);
  // At frame 12 (0.2 s) only "early" has run. Complete() runs "late" and then the completion
  // within the call, so both carry frame 12, and "early" is not repeated.
  const std::vector<Entry> expected = {{"early", 6}, {"late", 12}, {"done", 12}};
  EXPECT_EQ(log, expected);
  engine.Step(60);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(SequenceTest, KillFromACallbackStopsTheRestAtOnce) {
  Sequence s = Tweens::NewSequence();
  // The sequence is killed while it is working through its callbacks. The one inserted next has
  // the same time and would run in this same frame, so the kill has to be noticed between two
  // callbacks, not just between frames.
  s.InsertCallback(0.2f, [&] {
    log.push_back({"kill", engine::Time::FrameCount()});
    s.Kill();
  });
  s.InsertCallback(0.2f, Note("same time, after"));
  s.OnComplete(Note("done"));
  engine.Step(30);
  EXPECT_EQ(log, (std::vector<Entry>{{"kill", 12}}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ADestroyedTargetEndsTheWholeSequenceQuietly) {
  Sequence s = Tweens::NewSequence();
  // The callback lies 0.3 s after the move's end and does not use the object, yet it must not run
  // either: losing one target ends the sequence as a whole.
  s.Append(Tweens::Move(*a, {1, 0, 0}, 0.5f)).InsertCallback(0.8f, Note("reported"));
  engine.Step(10);
  a->Destroy();
  engine.Step(60);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(engine.Log().Lines().empty());
}

TEST_F(SequenceTest, ShownItemMovesThenSpinsAndReportsPartWayIntoTheSpin) {
  // A finished item: a move to its display spot, then endless-looking turns, and a report 0.8 s in.
  a->GetTransform().SetLocalEulerAngles({0, 90, 0});
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Move(*a, {0, 2.5f, -1.85f}, 0.4f))
      .Append(Tweens::Spin(*a, engine::Math::Up, 360.0f, 4.4f)
                  .SetEase(Ease::Linear)
                  .SetLoops(1200, LoopMode::Incremental))
      .InsertCallback(0.8f, Note("complete"));
  engine.Step(24);
  EXPECT_NEAR(glm::distance(a->GetTransform().Position(), glm::vec3(0, 2.5f, -1.85f)), 0.0f, 1e-5f);
  // 132 frames are 2.2 s, half of the 4.4 s turn, so yaw goes from 90 to 90 + 180 = 270 degrees.
  // The report is placed from the start of the sequence, not of the spin: 0.8 s is frame 48.
  engine.Step(132);  // half a turn (2.2 s) after the move
  EXPECT_EQ(log, (std::vector<Entry>{{"complete", 48}}));
  EXPECT_NEAR(engine::Math::Angle(a->GetTransform().LocalRotation(), engine::Math::FromEuler({0, 270, 0})),
              0.0f, 0.05f);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, BuildingIsRefusedOnceItCannotBeRight) {
  Sequence s = Tweens::NewSequence();
  Tween move = Tweens::Move(*a, {1, 0, 0}, 0.5f);
  s.Append(move);
  s.Append(move);
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Error, "Sequence::Append(): the tween is already placed"));
  move.SetLoops(2);
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Error, "Tween::SetLoops(): the tween is part of a sequence"));
  move.Pause();
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Warning, "Tween::Pause(): the tween is part of a sequence"));
  // The first step starts the sequence, and from then on nothing can be added to it.
  engine.Step(1);
  s.Append(Tweens::Move(*b, {1, 0, 0}, 0.5f));
  EXPECT_TRUE(
      engine.Log().Contains(engine::LogLevel::Error, "Sequence::Append(): the sequence has already started"));
  s.Append(s);
  // Refused calls leave the time line as it was: the repeated append, the two loops, the late move
  // and the sequence appended to itself add nothing to the first 0.5 s.
  EXPECT_NEAR(s.Duration(), 0.5f, 1e-6f);
}

TEST_F(SequenceTest, KeptSequenceRestartsFromTheStartValues) {
  Sequence s = Tweens::NewSequence();
  // Without SetAutoKill(false) the sequence would be disposed on completing, and Restart() on a
  // dead handle does nothing.
  s.Append(Tweens::Move(*a, {1, 0, 0}, 0.5f)).Append(Tweens::Scale(*a, 2.0f, 0.5f)).SetAutoKill(false);
  engine.Step(60);
  EXPECT_TRUE(s.IsComplete());
  s.Restart();
  // No frame is stepped after Restart(), so both the position and the scale must be put back
  // within the call.
  EXPECT_EQ(X(a), 0.0f);
  EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(1));
  engine.Step(60);
  EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(2));
}

}  // namespace
