// The in-game panel drawn off-screen over a small 3D scene: the band and the half-filled bar at the
// top, the scene showing through everywhere else.
#include <gtest/gtest.h>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "game/panels/IngamePanel.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/game/panels/PanelWorld.h"

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -4], "components": [{"type": "Camera", "main": true,
   "clearColor": [0.1, 0.1, 0.5, 1]}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
  {"name": "Crate", "rotation": [20, 30, 0], "components": [
    {"type": "MeshRenderer", "mesh": "meshes/box.json", "materials": ["materials/red.json"]}]},
  {"name": "Ui", "components": [
    {"type": "Canvas", "mode": "screenOverlay", "scaleMode": "scaleWithScreenSize",
     "referenceResolution": [1080, 1920], "match": 0.5},
    {"type": "UiManager", "uiElements": "ui/panels/UiElements.json"}]}
]})";

class IngamePanelPicture : public paneltest::PanelWorld {};

TEST_F(IngamePanelPicture, TheHalfFilledBarSitsInTheTopBandOverTheScene) {
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  Tovik::Base::UiManager& ui = Boot(kScene);
  ASSERT_NE(ui.ShowPanel<IngamePanel>(), nullptr);
  ProgressEvent half;
  half.value = 0.5f;
  Tovik::Base::CentralBus::Raise(half);
  engine.StepSeconds(0.4);

  engine::Picture picture(540, 960);
  ASSERT_TRUE(picture.ReadPixels(0, 0, 540, 960));
  renderer.DetachContext();
  picture.WritePng(::testing::TempDir() + "ingame_panel.png");  // to look at
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();

  // Screen points (pixels, bottom-left origin). At half the reference size: the band covers the
  // top 135 px, the bar 430 x 36 px centred at x 270 with its bottom 15 px above the band's, and
  // its fill inset by 4 px.
  const auto at = [&](int x, int y) { return picture.Pixel(x, picture.Height() - 1 - y); };
  const auto near = [](glm::vec4 c, glm::vec3 expected) {
    return glm::all(glm::lessThan(glm::abs(glm::vec3(c) - expected), glm::vec3(0.06f)));
  };
  const glm::vec3 fill{0.35f, 0.85f, 0.4f};
  const glm::vec3 track{0.22f, 0.24f, 0.32f};
  const struct {
    const char* name;
    glm::ivec2 at;
    glm::vec3 expected;
  } probes[] = {
      {"fill, near the left end", {70, 858}, fill},
      {"fill, just short of half", {262, 858}, fill},
      {"track, just past half", {278, 858}, track},
      {"track, near the right end", {470, 858}, track},
  };
  for (const auto& probe : probes) {
    SCOPED_TRACE(probe.name);
    const glm::vec4 c = at(probe.at.x, probe.at.y);
    EXPECT_TRUE(near(c, probe.expected)) << c.r << ", " << c.g << ", " << c.b;
  }
  // The band darkens the clear colour behind it; below it the clear colour shows as it is.
  const glm::vec4 band = at(20, 930);
  const glm::vec4 open = at(20, 600);
  EXPECT_TRUE(near(open, {0.1f, 0.1f, 0.5f}));
  EXPECT_LT(band.b, open.b - 0.15f);
  // The crate in the middle of the screen is not covered by the panel.
  const glm::vec4 crate = at(270, 480);
  EXPECT_GT(crate.r, 0.3f);
  EXPECT_GT(crate.r, crate.b + 0.1f);
}

}  // namespace
