/*
 * Exercises start-up, the clock, the data folder and window creation on SDL's off-screen video
 * driver, so no display is needed. The fixture chooses the driver before each test body, ahead of
 * any call that starts video. Platform and Screen keep their state for the whole process, so the
 * tests set the values they depend on or put changed ones back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

class OffscreenPlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Platform::UseOffscreenVideo();
  }
};

TEST_F(OffscreenPlatform, StartsOnceAndCountsSecondsFromThen) {
  // The clock reads exactly zero until Start() has run, so nothing earlier in the same process may
  // have started the platform.
  EXPECT_EQ(Platform::SecondsSinceStart(), 0.0);
  ASSERT_TRUE(Platform::Start());
  EXPECT_TRUE(Platform::Start());
  EXPECT_TRUE(Platform::Started());
  const double a = Platform::SecondsSinceStart();
  const double b = Platform::SecondsSinceStart();
  EXPECT_GE(a, 0.0);
  EXPECT_GE(b, a);
  EXPECT_LT(b, 60.0);
}

TEST_F(OffscreenPlatform, DataFolderIsWritableAndTestsCanRedirectIt) {
  const std::filesystem::path own = std::filesystem::temp_directory_path() / "m3d_platform_test_data";
  // Leftovers of an earlier run are removed first; otherwise the directory check below could pass
  // without DataFolder() having made anything.
  std::filesystem::remove_all(own);
  Platform::SetDataFolder(own);
  EXPECT_EQ(Platform::DataFolder(), own);
  EXPECT_TRUE(std::filesystem::is_directory(own));  // made on first use
  // An empty path ends the redirection, and DataFolder() goes back to a folder of its own choice.
  Platform::SetDataFolder({});
  EXPECT_NE(Platform::DataFolder(), own);
  std::filesystem::remove_all(own);
}

TEST_F(OffscreenPlatform, WindowOpensPortraitWithAContextAndSetsTheScreenSize) {
  // A size no window here has, so the 540 and 960 read below must have come from Window::Open().
  Screen::SetSize(1, 1);
  WindowSettings settings;
  settings.hidden = true;
  settings.vsync = false;
  auto window = Window::Open(settings);
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver";
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(540, 960));
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  EXPECT_EQ(window->Api(), GlApi::DesktopCore33);
  window->Swap();
}

TEST_F(OffscreenPlatform, WindowCanAskForAnEsContext) {
  WindowSettings settings;
  settings.hidden = true;
  settings.api = GlApi::Es30;
  settings.width = 200;
  settings.height = 100;
  auto window = Window::Open(settings);
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver";
  EXPECT_EQ(window->Api(), GlApi::Es30);
  EXPECT_EQ(Screen::Width(), 200);
  EXPECT_EQ(Screen::Height(), 100);
  // The 200 x 100 window changed the global screen size; this restores the portrait size for
  // whatever runs next.
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace engine
