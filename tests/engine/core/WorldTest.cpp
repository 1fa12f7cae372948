// The world: the order of one frame, scene loading, and one walk through the public API.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "tests/engine/core/CallLog.h"

// Turns its object about y at a steady rate and removes it after its lifetime.
class Spinner : public engine::Component {
  // The registration macro names the class and its base, and Describe below lists the fields by
  // name.
  M3D_TYPE(Spinner, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Spinner>& type) {
    type.Field("degreesPerSecond", &Spinner::degreesPerSecond);
    type.Field("lifetime", &Spinner::lifetime);
  }
  float degreesPerSecond = 0.0f;
  float lifetime = 1.0f;

 protected:
  // The lifetime counts from OnStart, which runs in the object's first frame, and not from the
  // moment the object is made. Both fields can therefore still be set after AddComponent.
  void OnStart() override { StartRoutine(RemoveLater()); }
  // Scaling by the frame's delta time keeps the turn per second the same at any frame rate. At 90
  // degrees a second and 1/60 s a frame, each update adds 1.5 degrees.
  void OnUpdate() override { GetTransform().Rotate({0, degreesPerSecond * engine::Time::DeltaTime(), 0}); }

 private:
  engine::Routine RemoveLater() {
    // The lifetime is read once, when the wait is set up, so changing the field later does not
    // move the removal.
    co_await engine::WaitSeconds(lifetime);
    Owner().Destroy();
  }
};

namespace {

using coretest::CallLog;
using coretest::MakeRecorded;
using coretest::Recorder;
using Lines = std::vector<std::string>;

// The text is taken by value because the coroutine lives on after the caller's argument is gone; a
// reference would dangle at the first resume. The wait comes before the log line, so starting the
// routine logs nothing, and the loop has no end of its own.
engine::Routine LogEachFrame(std::string text) {
  for (;;) {
    co_await engine::NextFrame();
    CallLog::Add(text);
  }
}

TEST(HelloWorld, ASpinningWheelMadeFromATemplateTurnsAndGoesAway) {
  engine::World world;
  // The frame counts and angles below all rest on steps of 1/60 s.
  world.GetClock().SetTargetFrameRate(60);
  world.CreateScene("Hello");

  // A template: a wheel that turns 90 degrees a second and goes after half a second.
  auto wheel = std::make_unique<engine::SceneObject>("Wheel");
  // The fields are set on the template's own component, and the placed copy has to carry them
  // over: with the defaults it would not turn and would live a full second.
  Spinner* spinner = wheel->AddComponent<Spinner>();
  spinner->degreesPerSecond = 90.0f;
  spinner->lifetime = 0.5f;
  engine::Template wheelTemplate("templates/wheel.json", std::move(wheel));

  engine::SceneObject* placed = engine::Instantiate(wheelTemplate, glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(placed, nullptr);
  // The handle reads as false once the object is destroyed, which the loop below relies on; the
  // raw pointer could not tell.
  engine::Ref<engine::SceneObject> handle(placed);
  EXPECT_EQ(world.FindComponents<Spinner>().size(), 1u);

  // It starts in frame 1 (at 1/60 s), so it goes at the end of frame 31, the first at 0.5 s later.
  int frames = 0;
  // The limit of 100 frames ends the loop if the object is never removed, so that a failure shows
  // up as a wrong count and not as a hang.
  while (handle && frames < 100) {
    world.RunFrame();
    ++frames;
    if (frames == 30) {
      // Thirty updates of 1.5 degrees each make 45, and the object still exists at this point.
      EXPECT_NEAR(handle->GetTransform().EulerAngles().y, 45.0f, 0.01f);
    }
  }
  EXPECT_EQ(frames, 31);
  EXPECT_TRUE(world.FindComponents<Spinner>().empty());
  // The removal routine has run to its end, so the scheduler must no longer hold it.
  EXPECT_EQ(world.Routines().Count(), 0u);
  EXPECT_NEAR(engine::Math::Angle(wheelTemplate.Root()->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)),
              0.0f, 1e-4f)
      << "the template is untouched";
}

TEST(FrameOrder, OneFrameRunsItsStagesAndHooksInTheDocumentedOrder) {
  engine::World world;
  CallLog::Clear();
  // Muting comes before the objects are made, since creating and enabling them would otherwise put
  // lines ahead of the first stage.
  CallLog::Muted() = {"OnCreate", "OnEnable"};
  Recorder* a = world.CreateObject("A")->AddComponent<Recorder>();
  Recorder* b = world.CreateObject("B")->AddComponent<Recorder>();
  // The routine belongs to A, which outlives the frame. Its line shows where waiting routines
  // resume: after every OnUpdate and before the tweens.
  a->StartRoutine(LogEachFrame("routine"));
  struct Stage {
    engine::FrameStage stage;
    const char* text;
  };
  // Added last stage first: the frame runs them in the stated order, not in the order added.
  const Stage stages[] = {
      {engine::FrameStage::Render, "render"},
      {engine::FrameStage::Audio, "audio"},
      {engine::FrameStage::Cameras, "cameras"},
      {engine::FrameStage::SceneLoads, "scene loads"},
      {engine::FrameStage::Animators, "animators"},
      {engine::FrameStage::Particles, "particles"},
      {engine::FrameStage::Tweens, "tweens"},
      {engine::FrameStage::PhysicsStep, "physics world step"},
      {engine::FrameStage::Touch, "touch"},
      {engine::FrameStage::UiInput, "ui input"},
      {engine::FrameStage::Input, "input"},
  };
  // The capture copies the pointer to the text and not the loop's reference, since the hook runs
  // long after the loop has ended.
  for (const Stage& s : stages) world.AddStageHook(s.stage, [text = s.text] { CallLog::Add(text); });
  // B asks for its own destruction in the middle of the frame, yet its OnDisable and OnDestroy are
  // expected only after the render stage. The action queued next to it must run later still, when
  // the destroyed object has already had its last calls.
  b->onLateUpdate = [&world](Recorder& self) {
    self.Owner().Destroy();
    world.AtEndOfFrame([] { CallLog::Add("end of frame action"); });
  };

  world.RunFrame(0.04);  // two physics steps
  // clang-format off
  const Lines expected = {
      "input", "ui input", "touch",
      "A.OnStart", "B.OnStart",
      "A.OnPhysicsStep", "B.OnPhysicsStep", "physics world step",
      "A.OnPhysicsStep", "B.OnPhysicsStep", "physics world step",
      "A.OnUpdate", "B.OnUpdate",
      "routine",
      "tweens", "particles", "animators", "scene loads",
      "A.OnLateUpdate", "B.OnLateUpdate",
      "cameras",
      "audio",
      "render",
      "B.OnDisable", "B.OnDestroy",
      "end of frame action",
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
  EXPECT_FALSE(world.InFrame());
  // The log is shared by the tests, so it is emptied here for whichever runs next.
  CallLog::Clear();
}

// Mutes the calls that come with each frame, so that the log shows only objects being created,
// enabled, disabled and destroyed as scenes come and go.
class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    CallLog::Clear();
    CallLog::Muted() = {"OnPhysicsStep", "OnStart", "OnUpdate", "OnLateUpdate"};
  }
  void TearDown() override { CallLog::Clear(); }
  // Builds a list with one recorded root object. The vector is filled with push_back because an
  // initializer list would have to copy the unique_ptr.
  static std::vector<std::unique_ptr<engine::SceneObject>> Roots(std::string name) {
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    roots.push_back(MakeRecorded(std::move(name)));
    return roots;
  }
  engine::World world;
};

TEST_F(SceneLoading, ASingleLoadUnloadsThePreviousSceneButNotWhatSurvivesLoads) {
  world.AddScene("First", Roots("Old"));
  engine::SceneObject* keeper = world.CreateObject("Keeper");
  keeper->AddComponent<Recorder>();
  engine::SceneObject* keeperChild = world.CreateObject("KeeperChild", keeper);
  world.MarkSurvivesSceneLoads(*keeperChild);  // takes its root along
  EXPECT_EQ(keeper->GetScene(), &world.PersistentScene());
  EXPECT_EQ(keeperChild->GetScene(), &world.PersistentScene());
  world.RunFrame();
  // Drops what the setup logged, so that the next Take holds only the lines of the second load.
  CallLog::Take();

  // Outside a frame the load happens at once. The old scene's objects are fully gone before the
  // first new one gets OnCreate, so the two sets never overlap.
  world.AddScene("Second", Roots("New"));
  const Lines expected = {"Old.OnDisable", "Old.OnDestroy", "New.OnCreate", "New.OnEnable"};
  EXPECT_EQ(CallLog::Take(), expected);
  EXPECT_EQ(world.FindScene("First"), nullptr);
  ASSERT_NE(world.ActiveScene(), nullptr);
  EXPECT_EQ(world.ActiveScene()->Name(), "Second");
  // The persistent scene counts as a scene too and stands first in the list, ahead of loaded ones.
  EXPECT_EQ(world.Scenes(), (std::vector<engine::Scene*>{&world.PersistentScene(), world.ActiveScene()}));
  EXPECT_EQ(world.FindObject("Keeper"), keeper);
  EXPECT_TRUE(keeper->GetComponent<Recorder>()->IsActiveAndEnabled());
  EXPECT_EQ(world.CreateObject("Fresh")->GetScene(), world.ActiveScene())
      << "new objects go to the active scene";
}

TEST_F(SceneLoading, AnAdditiveLoadKeepsOtherScenesAndUnloadRemovesOne) {
  world.AddScene("First", Roots("One"));
  // Passing false keeps the scenes already loaded, but the new one still becomes active. The three
  // scenes are the persistent one, First and Second.
  world.AddScene("Second", Roots("Two"), false);
  EXPECT_NE(world.FindScene("First"), nullptr);
  EXPECT_EQ(world.ActiveScene()->Name(), "Second");
  EXPECT_EQ(world.Scenes().size(), 3u);
  CallLog::Take();

  // Second is the active scene, so unloading it must hand that role to the scene still loaded; the
  // checks below expect First.
  world.UnloadScene("Second");
  const Lines expected = {"Two.OnDisable", "Two.OnDestroy"};
  EXPECT_EQ(CallLog::Take(), expected);
  ASSERT_NE(world.ActiveScene(), nullptr);
  EXPECT_EQ(world.ActiveScene()->Name(), "First");
}

TEST_F(SceneLoading, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  world.AddScene("First", Roots("Old"));
  Recorder* old = world.FindObject("Old")->GetComponent<Recorder>();
  old->onUpdate = [this](Recorder&) {
    // The check on the frame count makes the request happen in the second RunFrame only.
    if (engine::Time::FrameCount() == 2) world.AddScene("Second", Roots("New"));
  };
  // This replaces the fixture's list, so updates are now logged while OnStart stays muted. That is
  // why New's start in frame 3 has no line below.
  CallLog::Muted() = {"OnPhysicsStep", "OnStart"};
  world.RunFrame();
  CallLog::Take();
  world.RunFrame();
  world.RunFrame();
  // clang-format off
  const Lines expected = {
      "Old.OnUpdate", "Old.OnLateUpdate",                               // frame 2 asks for the load
      "Old.OnDisable", "Old.OnDestroy", "New.OnCreate", "New.OnEnable",  // at its end
      "New.OnUpdate", "New.OnLateUpdate",                               // frame 3
  };
  // clang-format on
  EXPECT_EQ(CallLog::Take(), expected);
}

}  // namespace

// A package's per-world state: what it saw of the world's objects while they went away.
struct CountingService : engine::WorldService {
  // The count of instances made is static, as is the log, so that both can still be read after the
  // world and its service are gone.
  explicit CountingService(engine::World&) { ++made; }
  ~CountingService() override { log.push_back("service gone"); }
  int lookups = 0;
  static inline int made = 0;
  static inline std::vector<std::string> log;
};

// Uses the service while it is destroyed, as a rigid body leaves its physics world.
class ServiceUser : public engine::Component {
  M3D_TYPE(ServiceUser, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<ServiceUser>&) {}

 protected:
  // Runs while the world is being torn down. The lookup must find the existing service; if the
  // services went first, this would touch a dead one or make a second.
  void OnDestroy() override {
    ++World()->Service<CountingService>().lookups;
    CountingService::log.push_back("component gone");
  }
  // Inside this class the method hides the type of the same name, which is why the return type is
  // qualified. The result is used without a null check, so the dying world must still be current.
  static engine::World* World() { return engine::World::Current(); }
};

TEST(WorldServices, AServiceIsMadeOnceAndOutlivesTheObjectsThatUseIt) {
  CountingService::made = 0;
  CountingService::log.clear();
  {
    engine::World world;
    // FindService only looks and gives null before the first use, whereas Service makes the
    // instance on the first call and returns the same one afterwards.
    EXPECT_EQ(world.FindService<CountingService>(), nullptr);
    CountingService& service = world.Service<CountingService>();
    EXPECT_EQ(&world.Service<CountingService>(), &service);
    EXPECT_EQ(world.FindService<CountingService>(), &service);
    world.CreateScene("Test");
    world.CreateObject("User")->AddComponent<ServiceUser>();
    world.RunFrame();
  }
  EXPECT_EQ(CountingService::made, 1);
  // Read after the inner scope has destroyed the world: the component's line must come before the
  // service's.
  EXPECT_EQ(CountingService::log, (std::vector<std::string>{"component gone", "service gone"}));
}
