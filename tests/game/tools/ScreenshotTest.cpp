// The screenshot tool: which files one capture writes, their names and sizes, into a data folder
// of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/tools/Screenshot.h"
#include "engine/testing/OffscreenGl.h"

namespace {

// Width and height stay 0 for a file that does not decode as a PNG, so such a file fails the size
// check.
struct Shot {
  std::string name;  // file name with the time stamp replaced by "<stamp>"
  int width = 0;
  int height = 0;
};

class ScreenshotTool : public ::testing::Test {
 protected:
  // Builds a small scene: a red box, a light, and a main camera looking at the origin. The GL
  // context comes first, and without one the test is skipped here, before its body runs. The
  // closing step lets the new objects take part in a frame before a test uses the tool.
  void SetUp() override {
    engine::RegisterRenderTypes();
    RegisterToolTypes();
    // The tool writes beside the data folder, so a subfolder keeps the pictures inside the
    // temporary folder.
    engine::Platform::SetDataFolder(folder.Root() / "data");
    window = engine::testing::OpenOffscreenGl();
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
    renderer = &engine.GetWorld().Service<engine::Renderer>();
    renderer->AttachContext(window->Api());
    auto* box = engine.Create("Box")->AddComponent<engine::MeshRenderer>();
    box->mesh = engine.GetAssets().Load<engine::Mesh>("meshes/box.json");
    box->SetSharedMaterial(engine.GetAssets().Load<engine::Material>("materials/red.json"));
    engine.Create("Sun")->AddComponent<engine::Light>()->GetTransform().SetRotation(engine::Math::FromEuler({50, 30, 0}));
    engine::SceneObject* eye = engine.Create("Camera");
    eye->GetTransform().SetPosition({0, 2, -4});
    eye->GetTransform().LookAt({0, 0, 0});
    eye->AddComponent<engine::Camera>()->main = true;
    tool = engine.Create("Screenshot")->AddComponent<Screenshot>();
    engine.Step();
  }
  void TearDown() override {
    // Runs after a skipped SetUp too, when the renderer was never fetched. The detach has to come
    // here because the window is declared after the engine and so is destroyed before it.
    if (renderer) renderer->DetachContext();
    engine::Platform::SetDataFolder({});
  }

  // The files in the screenshots folder, in name order, with their picture sizes.
  std::vector<Shot> Shots() const {
    std::vector<Shot> shots;
    const std::filesystem::path dir = folder.Root() / "screenshots";
    // No folder means nothing was captured, which gives an empty list rather than an exception.
    if (!std::filesystem::is_directory(dir)) return shots;
    // Digits grouped 4-2-2, an underscore, then 2-2-2. Replacing them makes names comparable
    // whatever the time of capture.
    const std::regex stamp("\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      // Reads raw bytes, with no whitespace skipped. The extra parentheses keep the line from
      // being parsed as a function declaration.
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      auto picture = engine::Picture::DecodePng(bytes);
      shots.push_back({std::regex_replace(entry.path().filename().string(), stamp, "<stamp>"),
                       picture ? picture->Width() : 0, picture ? picture->Height() : 0});
    }
    // Tests list the expected files in this byte order, where a capital sorts first: "iOS_Icon"
    // comes before "iOS_iPad".
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.name < b.name; });
    return shots;
  }

  engine::TempFolder folder;
  engine::TestEngine engine;
  std::unique_ptr<engine::Window> window;
  engine::Renderer* renderer = nullptr;
  Screenshot* tool = nullptr;
};

void ExpectShots(const std::vector<Shot>& got, const std::vector<Shot>& expected) {
  // Leaves the function when the counts differ, so the loop cannot index past the shorter list.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(got[i].name, expected[i].name);
    EXPECT_EQ(got[i].width, expected[i].width);
    EXPECT_EQ(got[i].height, expected[i].height);
  }
}

TEST_F(ScreenshotTool, OnePressOfTheKeyWritesTheThreeIosPicturesWithOneTimeStamp) {
  engine.GetWorld().Service<engine::ScriptedInput>().Press(engine::Key::F8);
  // The key is seen during the step, and the files are complete when it returns.
  engine.Step();
  ExpectShots(Shots(), {{"iOS_iPadPro-12.9_<stamp>.png", 2048, 2732},
                        {"iOS_iPhone-5.5_<stamp>.png", 1242, 2208},
                        {"iOS_iPhone-6.5_<stamp>.png", 1242, 2688}});
  EXPECT_FALSE(tool->TakingHiResShot());
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Info, "Took screenshot to: "));
  // The logged path keeps its ".." part, showing that the folder is reached from the data folder.
  EXPECT_NE(engine.Log().Texts(engine::LogLevel::Info).back().find("/../screenshots/iOS_"), std::string::npos);
}

// Landscape swaps width and height, so 2048 by 2732 becomes 2732 by 2048, while the icon stays
// square. Enlarging by 2 takes the PC picture from 1600x900 to 3200x1800, in the file name as well
// as in the pixels. The portrait switch is on in both cases without iOS and does not turn their
// pictures.
TEST_F(ScreenshotTool, TheTargetsSwitchedOnDecideFilesAndSizes) {
  struct Case {
    const char* name;
    bool ios, portrait, icon, android, pc;
    int enlarge;
    std::vector<Shot> shots;
  };
  const Case cases[] = {
      {"landscape iOS", true, false, false, false, false, 1,
       {{"iOS_iPadPro-12.9_<stamp>.png", 2732, 2048},
        {"iOS_iPhone-5.5_<stamp>.png", 2208, 1242},
        {"iOS_iPhone-6.5_<stamp>.png", 2688, 1242}}},
      {"iOS with the icon", true, true, true, false, false, 1,
       {{"iOS_Icon_<stamp>.png", 2048, 2048},
        {"iOS_iPadPro-12.9_<stamp>.png", 2048, 2732},
        {"iOS_iPhone-5.5_<stamp>.png", 1242, 2208},
        {"iOS_iPhone-6.5_<stamp>.png", 1242, 2688}}},
      {"PC enlarged twice", false, true, false, false, true, 2, {{"PC+screen_3200x1800_<stamp>.png", 3200, 1800}}},
      {"Android and PC", false, true, false, true, true, 1,
       {{"ANDROID+screen_800x480_<stamp>.png", 800, 480}, {"PC+screen_1600x900_<stamp>.png", 1600, 900}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the pictures of the case before, which would otherwise be counted again.
    std::filesystem::remove_all(folder.Root() / "screenshots");
    // Each switch is set in each case, so nothing carries over from one to the next.
    tool->screenshot_iOS = c.ios;
    tool->iOS_isPortrait = c.portrait;
    tool->icon = c.icon;
    tool->screenshot_Android = c.android;
    tool->screenshot_PC = c.pc;
    tool->enlarge = c.enlarge;
    tool->TakeScreenshot();
    ExpectShots(Shots(), c.shots);
  }
}

TEST_F(ScreenshotTool, AnAndroidWidthLeftAtZeroIsCapturedAsEightHundredAndKept) {
  tool->screenshot_iOS = false;
  tool->screenshot_Android = true;
  tool->android_width = 0;
  tool->TakeScreenshot();
  // The fallback is written back to the field, so later captures use 800 too. The height was not
  // touched and gives 480.
  EXPECT_EQ(tool->android_width, 800);
  ExpectShots(Shots(), {{"ANDROID+screen_800x480_<stamp>.png", 800, 480}});
}

TEST_F(ScreenshotTool, TheCapturedPictureShowsTheScene) {
  tool->screenshot_iOS = false;
  tool->screenshot_Android = true;
  tool->TakeScreenshot();
  // Android is the one target switched on, so the first entry is the only picture.
  const auto files = std::filesystem::directory_iterator(folder.Root() / "screenshots");
  std::ifstream in(files->path(), std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto picture = engine::Picture::DecodePng(bytes);
  ASSERT_TRUE(picture);
  // The middle of the 800 by 480 picture, where the camera looks straight at the box.
  const glm::vec4 centre = picture->Pixel(400, 240);
  EXPECT_GT(centre.r, 0.4f);  // the red box in the middle
  EXPECT_LT(centre.g, 0.3f);
}

TEST(ScreenshotWithoutGpu, ACaptureWithoutAContextLogsAnErrorAndWritesNothing) {
  engine::TempFolder folder;
  engine::Platform::SetDataFolder(folder.Root() / "data");
  engine::TestEngine engine;
  // With a main camera present, the missing GL context is what stops the capture.
  engine.Create("Camera")->AddComponent<engine::Camera>()->main = true;
  auto* tool = engine.Create("Screenshot")->AddComponent<Screenshot>();
  engine.Step();
  // A second target beside the iOS set, which is on by default; without it, stopping at the first
  // failure would look the same as trying them all.
  tool->screenshot_PC = true;
  tool->TakeScreenshot();
  EXPECT_FALSE(std::filesystem::exists(folder.Root() / "screenshots"));
  ASSERT_EQ(engine.Errors().size(), 1u);  // the iOS set failed; Android and PC were not tried
  EXPECT_NE(engine.Errors()[0].find("Screenshot::TakeScreenshot(): cannot render"), std::string::npos);
  // The failed capture must not leave the tool marked as busy.
  EXPECT_FALSE(tool->TakingHiResShot());
  engine::Platform::SetDataFolder({});
}

}  // namespace
