// The in-game HUD in the game scene, drawn off-screen: after level 2 ends with a full bar, level 3
// starts with its number in the band, its two packs as dots and an empty bar.
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "game/panels/IngamePanel.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/game/level/LevelTestWorld.h"
#include "tests/game/panels/PlayThrough.h"

namespace {

class HudPicture : public leveltest::LevelWorld {};

TEST_F(HudPicture, LevelThreeStartsWithItsNumberAndAnEmptyBarAfterLevelTwoFilledIt) {
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  LoadGame();
  engine.StepSeconds(0.5);
  leveltest::BusRecorder bus;
  paneltest::PlayToTheEnd(engine, paneltest::LevelInPlay, [&] { return !bus.doneTimes.empty(); });
  ASSERT_EQ(bus.doneTimes.size(), 1u);
  Tovik::Base::CentralBus::Raise(NextLevelEvent{});  // the game-done panel's next button
  engine.StepSeconds(0.5);
  paneltest::PlayToTheEnd(engine, paneltest::LevelInPlay, [&] { return bus.doneTimes.size() == 2; });
  ASSERT_EQ(bus.doneTimes.size(), 2u);
  ASSERT_FALSE(bus.progress.empty());
  EXPECT_FLOAT_EQ(bus.progress.back(), 1.0f) << "level 2 ended with a full bar";

  Tovik::Base::CentralBus::Raise(NextLevelEvent{});  // the game-done panel's next button
  engine.Step(2);
  auto* panel = Tovik::Base::UiManager::Instance()->GetCurrentPanelAs<IngamePanel>();
  ASSERT_NE(panel, nullptr);
  engine::Picture picture(540, 960);
  ASSERT_TRUE(picture.ReadPixels(0, 0, 540, 960));
  renderer.DetachContext();
  picture.WritePng(::testing::TempDir() + "hud_level3.png");  // to look at
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();

  ASSERT_NE(panel->levelLabel.Get(), nullptr);
  EXPECT_EQ(panel->levelLabel->text, "LEVEL 3");
  EXPECT_EQ(panel->PacksShown(), 2) << "level 3 lists two packs";
  EXPECT_EQ(panel->CurrentPack(), 0);

  // Screen points (pixels, bottom-left origin) at half the reference size: the band is the top
  // 135 px; the label's line is 9 to 44 px from the top, the dots' row 49 to 66, the bar's fill
  // 103 to 117 from the top, from x 59 to 481.
  const auto at = [&](int x, int y) { return glm::vec3(picture.Pixel(x, picture.Height() - 1 - y)); };
  const glm::vec3 fill{0.35f, 0.85f, 0.4f};
  int fillPixels = 0;
  for (int x = 62; x < 480; x += 4) {
    if (glm::all(glm::lessThan(glm::abs(at(x, 960 - 111) - fill), glm::vec3(0.08f)))) ++fillPixels;
  }
  EXPECT_EQ(fillPixels, 0) << "the bar starts empty";
  int labelPixels = 0;
  for (int y = 960 - 44; y < 960 - 9; ++y) {
    for (int x = 170; x < 370; ++x) {
      if (glm::all(glm::greaterThan(at(x, y), glm::vec3(0.9f)))) ++labelPixels;
    }
  }
  EXPECT_GT(labelPixels, 300) << "white glyphs of the level number";
  // Two dots centred on the band, 28 px apart: the first (current) bright, the second dim.
  const glm::vec3 current = at(270 - 14, 960 - 57);
  const glm::vec3 ahead = at(270 + 14, 960 - 57);
  EXPECT_GT(current.r, 0.9f);
  EXPECT_LT(ahead.r, current.r - 0.3f);
}

}  // namespace
