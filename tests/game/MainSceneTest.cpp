/*
 * Loads the real Main scene in a test engine and checks what it sets up: the frame rate, the
 * variables, the game modes and the lasting Main object. The fixture prepares hooks, types and the
 * data folder, then each test loads the scene and steps it. Loading creates the objects; the first
 * step starts the level mode.
 */
#include <gtest/gtest.h>

#include "base/modes/GameModeController.h"
#include "engine/core/StartupHooks.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/level/LevelMode.h"
#include "game/main/Main.h"
#include "game/registry/GameTypes.h"
#include "game/settings/Variables.h"

namespace {

// The scene's save game goes to a folder of the test's own, never the player's.
class MainScene : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine already exists here; the hooks,
  // types and folder only have to be ready before a scene is loaded.
  MainScene() {
    engine::RunStartupHooks();
    RegisterGameTypes();
    engine::Platform::SetDataFolder(dataFolder.Root());
  }
  ~MainScene() override { engine::Platform::SetDataFolder({}); }
  // Declared before the engine and so destroyed after it: the folder outlives everything in the
  // world.
  engine::TempFolder dataFolder;
  engine::TestEngine engine;
};

TEST_F(MainScene, BootsIntoTheLevelModeBeforeTheFirstFrameAtSixtyFramesPerSecond) {
  // Clears the frame rate first, so the 60 checked below must come from loading the scene.
  engine.GetWorld().GetClock().SetTargetFrameRate(-1);
  ASSERT_TRUE(engine.LoadScene("Main"));
  // The message is evaluated only when the check fails, so `front()` is never called on an empty
  // list.
  ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();

  Main* main = Main::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(engine.GetWorld().GetClock().TargetFrameRate(), 60);
  ASSERT_NE(main->GameController(), nullptr);
  ASSERT_NE(main->Variables(), nullptr);
  // Tap is the value the assets give; the override test below uses the other mode so that the two
  // cannot be confused.
  EXPECT_EQ(main->Variables()->gameplay.merge, GameplayVars::Merge::Tap);
  EXPECT_NE(main->TestVariables(), nullptr);

  // Created but not yet started: every mode is exited.
  LevelMode& level = main->GameController()->GetGameMode<LevelMode>();
  EXPECT_FALSE(level.Owner().ActiveSelf());
  LevelMode* current = nullptr;
  EXPECT_FALSE(main->GameController()->TryGetCurrentGameMode(current));

  engine.Step();
  EXPECT_TRUE(main->GameController()->TryGetCurrentGameMode(current));
  EXPECT_EQ(current, &level);
  EXPECT_TRUE(level.Owner().ActiveInHierarchy());
  EXPECT_TRUE(level.Enabled());
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(MainScene, TheMainObjectSurvivesTheNextSceneLoad) {
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.Step();
  Main* main = Main::Instance();
  // An empty scene brings no Main of its own, so the instance found afterwards can only be the old
  // one, and the pointer must be unchanged.
  engine.LoadSceneJson(R"({"objects": []})");
  engine.Step();
  EXPECT_EQ(Main::Instance(), main);
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace

namespace {

TEST_F(MainScene, TheMergeModeSetBeforeTheSceneLoadsIsTheOneMainAndItsItemsRead) {
  // Changes the variables in the engine's assets, so it has to come before the scene that reads
  // them is loaded.
  ASSERT_TRUE(OverrideMergeMode(engine.GetAssets(), GameplayVars::Merge::DragNDrop));
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.Step();
  EXPECT_EQ(Main::Instance()->Variables()->gameplay.MergeMode(), GameplayVars::Merge::DragNDrop);
}

}  // namespace
