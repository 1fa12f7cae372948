#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneLoad.h"
#include "engine/core/StartupHooks.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/panels/LoadScene.h"
#include "game/panels/PanelTypes.h"
#include "game/registry/GameTypes.h"

namespace {

// A loading scene in an assets folder of the test's own, with a game scene of four roots.
constexpr const char* kLoading = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": 2, "name": "Bar", "components": [{"type": "UiRect"},
      {"type": "Image", "fillMethod": "horizontal", "fillAmount": 0.125}]}]},
  {"name": "Loader", "components": [{"type": "LoadScene", "barFill": {"ref": 2}}]}
]})";
constexpr const char* kGame = R"({"objects": [
  {"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}
]})";

class LoadingScreen : public ::testing::Test {
 protected:
  LoadingScreen() {
    engine::RegisterUiTypes();
    RegisterPanelTypes();
  }

  void Boot(bool withGame = true) {
    files.Write("scenes/Loading.json", kLoading);
    if (withGame) files.Write("scenes/Main.json", kGame);
    engine.emplace(files.Root());
    ASSERT_TRUE(engine->LoadScene("Loading"));
    bar = engine::Ref<engine::Image>(engine->GetWorld().FindObject("Bar")->GetComponent<engine::Image>());
    // The bar as the frame leaves it, before the end of the frame swaps the scenes.
    engine->GetWorld().AddStageHook(engine::FrameStage::Render, [this] {
      if (engine::Image* image = bar.Get()) fills.push_back(image->FillAmount());
    });
  }

  engine::TempFolder files;
  std::optional<engine::TestEngine> engine;
  engine::Ref<engine::Image> bar;
  std::vector<float> fills;
};

TEST_F(LoadingScreen, TheBarFollowsTheLoadFrameByFrameUntilTheGameSceneReplacesIt) {
  Boot();
  engine::SetSceneLoadSliceSize(engine->GetWorld(), 1);
  engine::World& world = engine->GetWorld();
  for (int frame = 0; frame < 10 && world.FindScene("Loading"); ++frame) engine->Step();
  // One root is built inside the start, then one per frame; the last frame hands the scene over.
  EXPECT_EQ(fills, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(world.FindScene("Loading"), nullptr);
  ASSERT_NE(world.FindScene("Main"), nullptr);
  EXPECT_NE(world.FindObject("D"), nullptr);
  EXPECT_EQ(world.FindObject("Loader"), nullptr);
  EXPECT_TRUE(engine->Errors().empty()) << engine->Errors().front();
}

TEST_F(LoadingScreen, ALoadDoneWithinTheFirstFrameLeavesTheBarAlone) {
  Boot();
  engine::SetSceneLoadSliceSize(engine->GetWorld(), 100);
  engine->Step();
  // The game scene came in at the end of that first frame; the bar never moved from its 0.125.
  EXPECT_EQ(fills, (std::vector<float>{0.125f}));
  EXPECT_NE(engine->GetWorld().FindScene("Main"), nullptr);
  EXPECT_EQ(engine->GetWorld().FindScene("Loading"), nullptr);
  EXPECT_FALSE(bar) << "gone with its scene";
}

TEST_F(LoadingScreen, WithoutAGameSceneTheErrorIsLoggedAndTheScreenStays) {
  Boot(/*withGame=*/false);
  engine->Step(5);
  EXPECT_TRUE(engine->Log().Contains(engine::LogLevel::Error, "scene \"Main\" not found"));
  EXPECT_NE(engine->GetWorld().FindScene("Loading"), nullptr);
  EXPECT_EQ(fills, std::vector<float>(5, 0.125f));
}

TEST_F(LoadingScreen, WithoutABarTheGameSceneIsLoadedAllTheSame) {
  files.Write("scenes/Loading.json",
              R"({"objects": [{"name": "Loader", "components": [{"type": "LoadScene"}]}]})");
  files.Write("scenes/Main.json", kGame);
  engine.emplace(files.Root());
  ASSERT_TRUE(engine->LoadScene("Loading"));
  engine->Step(8);
  EXPECT_TRUE(
      engine->Log().Contains(engine::LogLevel::Error, "LoadScene::OnStart(): Loader has no bar image"));
  EXPECT_NE(engine->GetWorld().FindScene("Main"), nullptr);
}

// The game's own loading scene, loading the game's own Main scene (with its save game kept in a
// folder of the test's own).
TEST(LoadingScene, TheGamesLoadingSceneBringsInTheGameScene) {
  engine::RunStartupHooks();
  RegisterGameTypes();
  RegisterPanelTypes();
  engine::TempFolder data;
  engine::Platform::SetDataFolder(data.Root());
  {
    engine::TestEngine engine;
    ASSERT_TRUE(engine.LoadScene("Loading"));
    ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
    engine::Image* bar = engine.GetWorld().FindObject("BarFill")->GetComponent<engine::Image>();
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    for (int frame = 0; frame < 30 && engine.GetWorld().FindScene("Loading"); ++frame) engine.Step();
    EXPECT_EQ(engine.GetWorld().FindScene("Loading"), nullptr);
    EXPECT_NE(engine.GetWorld().FindScene("Main"), nullptr);
  }
  engine::Platform::SetDataFolder({});
}

}  // namespace
