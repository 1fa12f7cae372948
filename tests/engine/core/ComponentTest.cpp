// The lifecycle of components, checked by recording the callbacks of small scenes in order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/engine/core/CallLog.h"

namespace {

using coretest::CallLog;
using coretest::MakeRecorded;
using coretest::Recorder;
using Lines = std::vector<std::string>;

// Gives each test a world and an empty log. Recorder components write their callbacks as lines
// like A.OnUpdate, and the tests compare the whole sequence, so a missing, extra or misplaced
// callback fails.
class ComponentLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    CallLog::Clear();
    // Physics steps are checked by the clock's tests; here they would only add noise.
    CallLog::Muted() = {"OnPhysicsStep"};
  }
  void TearDown() override { CallLog::Clear(); }

  // Writes the marker before the frame runs: lines after it come from that frame or from calls
  // made after it, up to the next marker.
  void Frame(int n) {
    CallLog::Add("frame " + std::to_string(n));
    world.RunFrame();
  }
  // Gives the object's Recorder by reference. The object must have one, since the result is
  // dereferenced unchecked.
  Recorder& Rec(engine::SceneObject& o) { return *o.GetComponent<Recorder>(); }
  // The object is in the world and active when the component is added, so OnCreate and OnEnable
  // are logged before this returns.
  engine::SceneObject& AddRecorded(std::string name) {
    engine::SceneObject* o = world.CreateObject(std::move(name));
    o->AddComponent<Recorder>();
    return *o;
  }

  engine::World world;
};

TEST_F(ComponentLifecycle, ASceneIsCreatedWholeBeforeAnyOfItIsEnabledParentsFirst) {
  auto a = std::make_unique<engine::SceneObject>("A");
  // Two recorders on one object would log under the same name; the tags keep them apart and show
  // that components run in the order they were added.
  a->AddComponent<Recorder>()->tag = "A1";
  a->AddComponent<Recorder>()->tag = "A2";
  engine::SceneObject* b = a->AddChild(MakeRecorded("B"));
  b->AddChild(MakeRecorded("C"));
  std::vector<std::unique_ptr<engine::SceneObject>> roots;
  roots.push_back(std::move(a));
  roots.push_back(MakeRecorded("D"));

  // The whole scene is created and enabled inside this call, which is why ten lines come before
  // the first frame marker.
  world.AddScene("Level", std::move(roots));
  Frame(1);
  Frame(2);

  // clang-format off
  const Lines expected = {
      "A1.OnCreate", "A2.OnCreate", "B.OnCreate", "C.OnCreate", "D.OnCreate",
      "A1.OnEnable", "A2.OnEnable", "B.OnEnable", "C.OnEnable", "D.OnEnable",
      "frame 1",
      "A1.OnStart", "A2.OnStart", "B.OnStart", "C.OnStart", "D.OnStart",
      "A1.OnUpdate", "A2.OnUpdate", "B.OnUpdate", "C.OnUpdate", "D.OnUpdate",
      "A1.OnLateUpdate", "A2.OnLateUpdate", "B.OnLateUpdate", "C.OnLateUpdate", "D.OnLateUpdate",
      "frame 2",
      "A1.OnUpdate", "A2.OnUpdate", "B.OnUpdate", "C.OnUpdate", "D.OnUpdate",
      "A1.OnLateUpdate", "A2.OnLateUpdate", "B.OnLateUpdate", "C.OnLateUpdate", "D.OnLateUpdate",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
}

// Something made inside an OnUpdate is created and enabled at once, but gets no start, update or
// late update until the next frame. In that frame its OnStart comes before the OnUpdate of A,
// because pending starts run ahead of the updates.
TEST_F(ComponentLifecycle, WhatIsMadeDuringAFrameStartsAndUpdatesFromTheNextFrame) {
  struct Case {
    const char* name;
    // Called from A's OnUpdate in frame 1. Each version ends with a Recorder that logs as N, so
    // one expected list serves the three cases.
    std::function<void(engine::World&, const engine::SceneObject& original)> make;
  };
  const Case cases[] = {
      {"a new object with a component",
       [](engine::World& w, const engine::SceneObject&) { w.CreateObject("N")->AddComponent<Recorder>(); }},
      {"an instantiated copy",
       [](engine::World& w, const engine::SceneObject& original) { w.Instantiate(original); }},
      {"a component added to a running object",
       [](engine::World& w, const engine::SceneObject&) { w.FindObject("N")->AddComponent<Recorder>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World w;
    CallLog::Clear();
    CallLog::Muted() = {"OnPhysicsStep"};
    std::unique_ptr<engine::SceneObject> original = MakeRecorded("N");  // detached: no callbacks
    engine::SceneObject* a = w.CreateObject("A");
    w.CreateObject("N");  // empty; only the third case gives it a component
    Recorder* rec = a->AddComponent<Recorder>();
    // OnUpdate runs in both frames; without this flag frame 2 would make a second N.
    bool made = false;
    rec->onUpdate = [&](Recorder&) {
      if (made) return;
      made = true;
      c.make(w, *original);
    };
    for (int frame = 1; frame <= 2; ++frame) {
      CallLog::Add("frame " + std::to_string(frame));
      w.RunFrame();
    }
    // clang-format off
    const Lines expected = {
        "A.OnCreate", "A.OnEnable",
        "frame 1", "A.OnStart", "A.OnUpdate", "N.OnCreate", "N.OnEnable", "A.OnLateUpdate",
        "frame 2", "N.OnStart", "A.OnUpdate", "N.OnUpdate", "A.OnLateUpdate", "N.OnLateUpdate",
    };
    // clang-format on
    EXPECT_EQ(CallLog::Take(), expected);
  }
}

TEST_F(ComponentLifecycle, DestroyingEarlierAndLaterSiblingsDuringUpdateFinishesTheFrameFirst) {
  // Q destroys R (later in the update list) and P (earlier). Destroy only queues: both still get
  // the rest of this frame's hooks once, are disabled and destroyed at its end, and are never called
  // again.
  struct Case {
    const char* name;
    void (*destroy)(engine::SceneObject&);
  };
  // Destroying the object and destroying just its component must look the same in the log.
  const Case cases[] = {
      {"their objects", [](engine::SceneObject& o) { o.Destroy(); }},
      {"their components", [](engine::SceneObject& o) { engine::Destroy(*o.GetComponent<Recorder>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World w;
    CallLog::Clear();
    // Mutes the hooks that belong to coming alive, so the list is about updating and going away.
    CallLog::Muted() = {"OnPhysicsStep", "OnCreate", "OnEnable", "OnStart"};
    engine::SceneObject* p = w.CreateObject("P");
    p->AddComponent<Recorder>();
    Recorder* q = w.CreateObject("Q")->AddComponent<Recorder>();
    engine::SceneObject* r = w.CreateObject("R");
    r->AddComponent<Recorder>();
    // The callback reaches P and R through references held here, made before either is destroyed.
    engine::Ref<engine::SceneObject> pRef(p), rRef(r);
    q->onUpdate = [&](Recorder&) {
      // Waits for frame 2, so all three have started and settled into the update list before the
      // calls.
      if (engine::Time::FrameCount() != 2) return;
      // R is queued before P, and the expected end of frame follows that order, not the update
      // order: R is disabled and destroyed first.
      c.destroy(*rRef);
      c.destroy(*pRef);
    };
    for (int frame = 1; frame <= 3; ++frame) {
      if (frame > 1) CallLog::Add("frame " + std::to_string(frame));
      w.RunFrame();
      // Drops what the first frame logged, so the list begins at the frame 2 marker.
      if (frame == 1) CallLog::Take();
    }
    // clang-format off
    const Lines expected = {
        "frame 2", "P.OnUpdate", "Q.OnUpdate", "R.OnUpdate", "P.OnLateUpdate", "Q.OnLateUpdate",
        "R.OnLateUpdate", "R.OnDisable", "R.OnDestroy", "P.OnDisable", "P.OnDestroy",
        "frame 3", "Q.OnUpdate", "Q.OnLateUpdate",
    };
    // clang-format on
    EXPECT_EQ(CallLog::Take(), expected);
  }
}

// Switching A off disables the recorders below it without touching their objects' own flags.
// Switching it back on enables those whose own flags are still set, and none gets a second
// OnStart.
TEST_F(ComponentLifecycle, DeactivationDisablesTheHierarchyAndReactivationEnablesItWithoutANewStart) {
  engine::SceneObject& a = AddRecorded("A");
  engine::SceneObject& b = AddRecorded("B");
  // Builds the chain A, B, C from objects that were already created as roots.
  b.GetTransform().SetParent(&a.GetTransform());
  engine::SceneObject& c = AddRecorded("C");
  c.GetTransform().SetParent(&b.GetTransform());
  Frame(1);
  CallLog::Take();

  // Callbacks run inside the call and not at the next frame: the three OnDisable lines come before
  // the frame 2 marker.
  a.SetActive(false);
  EXPECT_FALSE(b.ActiveInHierarchy());
  // B's own flag is untouched; it is inactive only through A.
  EXPECT_TRUE(b.ActiveSelf());
  Frame(2);
  // C was already off through its ancestors, so this logs nothing; it just clears C's own flag
  // before A returns.
  c.SetActive(false);  // stays off when its ancestors come back
  a.SetActive(true);
  Frame(3);

  // clang-format off
  const Lines expected = {
      "A.OnDisable", "B.OnDisable", "C.OnDisable",
      "frame 2", "A.OnEnable", "B.OnEnable",
      "frame 3", "A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
}

TEST_F(ComponentLifecycle, ObjectDeactivatedDuringUpdateIsSkippedForTheRestOfTheFrame) {
  engine::SceneObject& a = AddRecorded("A");
  engine::SceneObject& b = AddRecorded("B");
  Frame(1);
  CallLog::Take();
  Rec(a).onUpdate = [&](Recorder&) {
    // Off and on again: enabled during the frame, B gets no per-frame hook until the next one.
    b.SetActive(false);
    // In frame 2, B goes off and on within A's update. It logs OnDisable and OnEnable but neither
    // update hook, although it is active again when its turn would come.
    if (engine::Time::FrameCount() == 2) b.SetActive(true);
  };
  Frame(2);
  // Takes the hook away; in frame 3 it would switch B off again and, with the count past 2, leave
  // it off.
  Rec(a).onUpdate = {};
  Frame(3);
  // clang-format off
  const Lines expected = {
      "frame 2", "A.OnUpdate", "B.OnDisable", "B.OnEnable", "A.OnLateUpdate",
      "frame 3", "A.OnUpdate", "B.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
}

// The switch works per component: A1 keeps both of its hooks in frame 2 while A2, on the same
// object, gets none.
TEST_F(ComponentLifecycle, DisabledComponentGetsNoUpdatesWhileItsSiblingsDo) {
  engine::SceneObject& a = *world.CreateObject("A");
  Recorder& a1 = *a.AddComponent<Recorder>();
  a1.tag = "A1";
  Recorder& a2 = *a.AddComponent<Recorder>();
  a2.tag = "A2";
  Frame(1);
  CallLog::Take();

  a2.SetEnabled(false);
  EXPECT_FALSE(a2.IsActiveAndEnabled());
  Frame(2);
  a2.SetEnabled(true);
  Frame(3);

  // clang-format off
  const Lines expected = {
      "A2.OnDisable",
      "frame 2", "A1.OnUpdate", "A1.OnLateUpdate", "A2.OnEnable",
      "frame 3", "A1.OnUpdate", "A2.OnUpdate", "A1.OnLateUpdate", "A2.OnLateUpdate",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
}

TEST_F(ComponentLifecycle, ComponentDisabledFromTheStartIsCreatedButStartsOnlyAfterItsFirstEnable) {
  auto a = std::make_unique<engine::SceneObject>("A");
  // Switched off while the object is still detached, so the flag is part of what Instantiate
  // copies and the placed component is disabled from its first moment.
  a->AddComponent<Recorder>()->SetEnabled(false);
  engine::SceneObject& placed = *world.Instantiate(*a);
  Frame(1);
  // Enabled after frame 1 has ended, so OnEnable follows that frame's lines and OnStart waits for
  // frame 2.
  Rec(placed).SetEnabled(true);
  Frame(2);
  // clang-format off
  const Lines expected = {
      "A.OnCreate",
      "frame 1", "A.OnEnable",
      "frame 2", "A.OnStart", "A.OnUpdate", "A.OnLateUpdate",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
}

TEST_F(ComponentLifecycle, StartRunsExactlyOnceWhateverHappensBeforeTheFirstFrame) {
  engine::SceneObject& a = AddRecorded("A");
  // Off and on before any frame has run: this must neither lose the pending start nor queue a
  // second one.
  Rec(a).SetEnabled(false);
  Rec(a).SetEnabled(true);
  engine::SceneObject& b = AddRecorded("B");
  b.SetActive(false);  // deactivated before its first frame: starts in the first frame it is active
  Frame(1);
  Frame(2);
  b.SetActive(true);
  Frame(3);
  // B has started in frame 3. Going off and on now must not start it again in frame 4.
  b.SetActive(false);
  b.SetActive(true);
  Frame(4);

  Lines starts;
  for (const std::string& line : CallLog::Take()) {
    // Keeps the start lines and the frame markers; rfind with position 0 tests whether the line
    // begins with the word.
    if (line.find("OnStart") != std::string::npos || line.rfind("frame", 0) == 0) starts.push_back(line);
  }
  const Lines expected = {"frame 1", "A.OnStart", "frame 2", "frame 3", "B.OnStart", "frame 4"};
  EXPECT_EQ(starts, expected);
}

// Disabling runs from parent to child and finishes before any destroying; destroying then runs
// from child to parent. Each OnDestroy therefore sees a hierarchy that is already disabled as a
// whole.
TEST_F(ComponentLifecycle, DestroyingAHierarchyDisablesItAllThenDestroysChildrenBeforeParents) {
  engine::SceneObject& a = AddRecorded("A");
  engine::SceneObject& b = *world.CreateObject("B", &a);
  b.AddComponent<Recorder>();
  world.CreateObject("C", &b)->AddComponent<Recorder>();
  engine::SceneObject& asleep = *world.CreateObject("Asleep", &a);
  asleep.SetActive(false);
  // Added after the object went inactive, which is what keeps it from being created. The order of
  // these two lines matters.
  asleep.AddComponent<Recorder>();  // never created, so never destroyed either
  // An OnDestroy that destroys another object: it goes in the same end of frame.
  AddRecorded("X");
  // X is queued while the queue is being worked off, and still goes before frame 3, after A's
  // hierarchy is done.
  Rec(a).onDestroy = [this](Recorder&) { world.FindObject("X")->Destroy(); };
  Frame(1);
  CallLog::Take();

  a.Destroy();
  Frame(2);
  Frame(3);
  // clang-format off
  const Lines expected = {
      "frame 2", "A.OnUpdate", "B.OnUpdate", "C.OnUpdate", "X.OnUpdate", "A.OnLateUpdate", "B.OnLateUpdate",
      "C.OnLateUpdate", "X.OnLateUpdate", "A.OnDisable", "B.OnDisable", "C.OnDisable", "C.OnDestroy",
      "B.OnDestroy", "A.OnDestroy", "X.OnDisable", "X.OnDestroy",
      "frame 3",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
  // Asleep left no line in the log, so its removal is checked by name.
  EXPECT_EQ(world.FindObject("Asleep"), nullptr);
}

// An OnDestroy that puts things back as they were (switching a sibling back on) must not enable a
// component that is about to be freed: it would register with services and never unregister.
TEST_F(ComponentLifecycle, AComponentSwitchedBackOnWhileItsObjectIsDeletedStaysOff) {
  engine::SceneObject& a = *world.CreateObject("A");
  // Added first, so its OnDestroy runs while Switched still exists and can be reached through the
  // captured reference.
  Recorder& restorer = *a.AddComponent<Recorder>();
  restorer.tag = "Restorer";
  Recorder& switched = *a.AddComponent<Recorder>();
  switched.tag = "Switched";
  Frame(1);
  // Off before the deletion, so Switched logs no OnDisable in frame 2; an OnEnable there could
  // come only from the restorer.
  switched.SetEnabled(false);
  restorer.onDestroy = [&switched](Recorder&) { switched.SetEnabled(true); };
  // Done after frame 1, leaving the enable, disable and destroy lines this test is about.
  CallLog::Muted() = {"OnPhysicsStep", "OnUpdate", "OnLateUpdate"};
  CallLog::Take();

  a.Destroy();
  Frame(2);
  const Lines expected = {"frame 2", "Restorer.OnDisable", "Restorer.OnDestroy", "Switched.OnDestroy"};
  EXPECT_EQ(CallLog::Take(), expected);
}

TEST_F(ComponentLifecycle, ObjectMadeAndDestroyedInOneFrameIsNeverStartedOrUpdated) {
  engine::SceneObject& a = AddRecorded("A");
  Frame(1);
  CallLog::Take();
  Rec(a).onUpdate = [this](Recorder&) {
    engine::SceneObject& brief = AddRecorded("Brief");
    // The object exists to the end of the frame, so it is still disabled and destroyed in order,
    // but its turn to start never comes.
    brief.Destroy();
  };
  Frame(2);
  // Without this, frame 3 would make another Brief.
  Rec(a).onUpdate = {};
  Frame(3);
  // clang-format off
  const Lines expected = {
      "frame 2", "A.OnUpdate", "Brief.OnCreate", "Brief.OnEnable", "A.OnLateUpdate", "Brief.OnDisable",
      "Brief.OnDestroy",
      "frame 3", "A.OnUpdate", "A.OnLateUpdate",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
}

TEST_F(ComponentLifecycle, TheWorldGoingAwayDisablesAndDestroysWhatIsLeft) {
  {
    // The inner block ends the world's life before the log is read.
    engine::World w;
    w.CreateObject("A")->AddComponent<Recorder>();
    w.CreateObject("B", w.FindObject("A"))->AddComponent<Recorder>();
    w.RunFrame();
    // Empties the log last, so what remains afterwards was written by the world's destructor:
    // parents disabled first, children destroyed first.
    CallLog::Take();
  }
  const Lines expected = {"A.OnDisable", "B.OnDisable", "B.OnDestroy", "A.OnDestroy"};
  EXPECT_EQ(CallLog::Take(), expected);
}

}  // namespace
