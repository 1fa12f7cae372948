/*
 * Checks scene loads that build their root objects in slices over several frames and hand them to
 * the world only once all are built. The tests start a load by scene name, step the engine, and
 * compare what the load handle says with what the world holds at that moment. They cover replacing
 * and additive loads, a load begun in the middle of a frame, a routine waiting on the handle, and
 * files that give no load. The last test lets the engine die first, since a handle may outlive its
 * world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AssetFiles.h"
#include "engine/assets/SceneLoad.h"
#include "engine/testing/TestEngine.h"

namespace {

using assettest::Holder;
using assettest::TempAssets;

// Three roots, so progress moves in thirds. Cart comes first but refers to objects 3 and 4, a
// later root and that root's child, so its references can be resolved only after the later roots
// are built.
constexpr const char* kYard = R"({"objects": [
  {"id": 1, "name": "Cart", "components": [{"type": "Holder", "target": {"ref": 3}, "partner": {"ref": 4}}]},
  {"id": 2, "name": "Barn"},
  {"id": 3, "name": "Gate", "children": [{"id": 4, "name": "Latch", "components": [{"type": "Holder"}]}]}
]})";

// Records when it is created and whether a routine of its saw the load end.
class Waiter : public engine::Component {
  M3D_TYPE(Waiter, engine::Component)
 public:
  // The handle is taken by value, so the suspended coroutine keeps its own copy and does not
  // depend on the caller's variable.
  engine::Routine Await(engine::SceneLoad load) {
    loaded = co_await load;
    resumedInFrame = engine::World::Current()->GetClock().FrameCount();
  }
  bool loaded = false;
  std::uint64_t resumedInFrame = 0;
};

class SceneLoading : public ::testing::Test {
 protected:
  SceneLoading() {
    assettest::RegisterTypes();
    files.Write("scenes/Yard.json", kYard);
  }
  engine::World& World() { return engine.GetWorld(); }

  // Declared before the engine, whose initializer reads the folder's root. Both members exist
  // before the constructor body registers the types and writes the scene.
  TempAssets files;
  engine::TestEngine engine{files.Root()};
};

TEST_F(SceneLoading, HelloWorldTheSceneIsBuiltOverFramesAndReplacesTheLoadedOnes) {
  engine.LoadSceneJson(R"({"objects": [{"name": "LoadingScreen"}]})", "Loading");
  engine::SceneLoad load = engine::LoadSceneAsync("Yard");
  ASSERT_TRUE(load);
  EXPECT_EQ(load.Name(), "Yard");
  // The first value is read before any step: it is already 1/3, because the call itself builds the
  // first root. The limit of 10 values ends the loop if a load never finishes.
  std::vector<float> progress{load.Progress()};
  while (!load.IsDone() && progress.size() < 10) {
    EXPECT_EQ(World().FindObject("Cart"), nullptr)
        << "no part of the scene is in the world before it is whole";
    EXPECT_NE(World().FindObject("LoadingScreen"), nullptr);
    engine.Step();
    progress.push_back(load.Progress());
  }
  EXPECT_EQ(progress, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
  EXPECT_FALSE(load.Failed());
  EXPECT_EQ(World().FindScene("Loading"), nullptr);
  ASSERT_NE(World().FindScene("Yard"), nullptr);

  // Ids refer across roots and into children, as in a scene loaded at once.
  Holder* cart = World().FindObject("Cart")->GetComponent<Holder>();
  EXPECT_EQ(cart->target.Get(), World().FindObject("Gate"));
  EXPECT_EQ(cart->partner.Get(), World().FindObject("Latch")->GetComponent<Holder>());
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(SceneLoading, AnAdditiveLoadKeepsTheLoadedScenes) {
  engine.LoadSceneJson(R"({"objects": [{"name": "Stays"}]})", "First");
  // Ten is more than the three roots of the scene, so the first slice takes them all.
  engine::SetSceneLoadSliceSize(World(), 10);
  engine::SceneLoad load = engine::LoadSceneAsync("Yard", /*additive=*/true);
  EXPECT_TRUE(load.IsDone()) << "a slice big enough for every root finishes inside the call";
  EXPECT_NE(World().FindObject("Stays"), nullptr);
  EXPECT_NE(World().FindObject("Barn"), nullptr);
}

TEST_F(SceneLoading, ALoadStartedDuringAFrameSwapsTheScenesAtTheEndOfTheFrameItIsDone) {
  engine.LoadSceneJson(R"({"objects": [{"name": "LoadingScreen"}]})", "Loading");
  engine::SetSceneLoadSliceSize(World(), 10);
  bool doneInFrame = false;
  bool screenStillThere = false;
  int hook = World().AddStageHook(engine::FrameStage::Input, [&] {
    // Keeps the hook from starting a second load should it run again after the first one is done.
    if (doneInFrame) return;
    engine::SceneLoad load = engine::LoadSceneAsync("Yard");
    doneInFrame = load.IsDone();
    screenStillThere = World().FindObject("LoadingScreen") != nullptr;
  });
  engine.Step();
  World().RemoveStageHook(hook);
  EXPECT_TRUE(doneInFrame);
  EXPECT_TRUE(screenStillThere);
  EXPECT_EQ(World().FindObject("LoadingScreen"), nullptr);
  EXPECT_NE(World().FindObject("Cart"), nullptr);
}

TEST_F(SceneLoading, ARoutineAwaitingTheLoadResumesOnceItIsDone) {
  engine.LoadSceneJson(R"({"objects": []})", "Loading");
  Waiter* waiter = engine.Create("Waiter")->AddComponent<Waiter>();
  // The load replaces the loaded scenes, so the waiting object is marked to stay; its routine has
  // to be alive after the swap.
  engine::World::Current()->MarkSurvivesSceneLoads(waiter->Owner());
  engine::SceneLoad load = engine::LoadSceneAsync("Yard");
  waiter->StartRoutine(waiter->Await(load));
  engine.Step(5);
  EXPECT_TRUE(waiter->loaded);
  // With one root per slice, the call builds Cart, frame 1 Barn and frame 2 Gate.
  EXPECT_EQ(waiter->resumedInFrame, 3u) << "done in frame 2's slice, seen by the routines of frame 3";
}

TEST_F(SceneLoading, FilesThatCannotBeLoadedGiveAnEmptyHandleAndOneError) {
  files.Write("scenes/Broken.json", R"({"objects": [)");
  files.Write("scenes/Flat.json", R"({"name": "NotAScene"})");
  const struct {
    const char* name;
    const char* scene;
    const char* fragment;
  } cases[] = {
      {"missing file", "Nowhere", "LoadSceneAsync(): scene \"Nowhere\" not found (no scenes/Nowhere.json"},
      {"not JSON", "Broken", "LoadSceneAsync(): scenes/Broken.json is not valid JSON"},
      {"not a scene", "Flat", "LoadSceneAsync(): scenes/Flat.json at /: expected a scene"},
      {"outside the assets", "../../x", "is not a path inside the assets folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One engine serves every case, so the log is emptied for the count of one error to belong to
    // this case alone.
    engine.Log().Clear();
    engine::SceneLoad load = engine::LoadSceneAsync(c.scene);
    EXPECT_FALSE(load);
    EXPECT_TRUE(load.Failed());
    EXPECT_FALSE(load.IsDone());
    ASSERT_EQ(engine.Errors().size(), 1u);
    EXPECT_NE(engine.Errors().front().find(c.fragment), std::string::npos) << engine.Errors().front();
  }
}

TEST(SceneLoadLifetime, ALoadWhoseWorldGoesAwayFails) {
  assettest::RegisterTypes();
  TempAssets files;
  files.Write("scenes/Yard.json", kYard);
  // Declared outside the block so that the handle outlives the engine. Only one of the three roots
  // is built by then, which leaves the load unfinished when its world goes.
  engine::SceneLoad load;
  {
    engine::TestEngine engine(files.Root());
    load = engine::LoadSceneAsync("Yard");
    ASSERT_TRUE(load);
  }
  EXPECT_TRUE(load.Failed());
  EXPECT_FALSE(load.IsDone());
  EXPECT_LT(load.Progress(), 1.0f);
}

}  // namespace
