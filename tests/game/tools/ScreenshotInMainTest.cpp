// The screenshot tool is part of the game scene: F8 in Main writes the store screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/StartupHooks.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/registry/GameTypes.h"
#include "engine/testing/OffscreenGl.h"

namespace {

TEST(ScreenshotInMain, FEightInTheGameSceneWritesTheStoreScreenshots) {
  engine::RunStartupHooks();
  RegisterGameTypes();
  engine::TempFolder folder;
  // One level below the temporary folder, because the tool writes to a "screenshots" folder beside
  // the data folder. That way the pictures still land inside the temporary folder.
  engine::Platform::SetDataFolder(folder.Root() / "data");
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::TestEngine engine;
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.StepSeconds(0.5);
  // The press is held over one step so the tool can see the key go down; releasing it and stepping
  // again must not add a second set of pictures.
  engine.GetWorld().Service<engine::ScriptedInput>().Press(engine::Key::F8);
  engine.Step();
  engine.GetWorld().Service<engine::ScriptedInput>().Release(engine::Key::F8);
  engine.Step();
  renderer.DetachContext();
  engine::Platform::SetDataFolder({});

  std::vector<std::string> names;
  const std::filesystem::path shots = folder.Root() / "screenshots";
  // Checked first, since iterating over a missing folder would throw.
  ASSERT_TRUE(std::filesystem::is_directory(shots));
  for (const auto& entry : std::filesystem::directory_iterator(shots))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified. Sorted by name, the iPad comes before the iPhones and 5.5
  // before 6.5.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 3u);
  // Compares the start of the name alone, because the rest holds the time of capture.
  EXPECT_EQ(names[0].rfind("iOS_iPadPro-12.9_", 0), 0u) << names[0];
  EXPECT_EQ(names[1].rfind("iOS_iPhone-5.5_", 0), 0u) << names[1];
  EXPECT_EQ(names[2].rfind("iOS_iPhone-6.5_", 0), 0u) << names[2];
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
