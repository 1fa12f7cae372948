// The coin counter in the game scene, drawn off-screen on tall, standard and wide screens: with one
// to five digits the number keeps clear of its box's right edge and of the coin beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/OffscreenGl.h"
#include "game/panels/CoinCounter.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

struct ScreenSize {
  int width, height;
};

class CoinCounterPicture : public leveltest::LevelWorld {};

TEST_F(CoinCounterPicture, TheNumberKeepsClearOfTheBoxEdgeAndTheCoinOnEveryScreen) {
  // One window large enough for every screen; each is drawn into its lower-left corner.
  auto window = engine::testing::OpenOffscreenGl(engine::GlApi::DesktopCore33, 1200, 1920);
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  LoadGame();
  // The game scene's coin reward shows the counter as each level starts.
  ASSERT_NE(engine.InstantiateJson(R"({"name": "CoinReward", "components": [{"type": "CoinReward"}]})"), nullptr);
  engine.StepSeconds(2.5);  // the level starts and shows the counter; the camera's move in ends
  const auto counters = engine.GetWorld().FindComponents<CoinCounter>();
  ASSERT_EQ(counters.size(), 1u);
  CoinCounter& counter = *counters.front();
  const engine::UiRect* box = counter.Owner().GetComponent<engine::UiRect>();
  const engine::UiRect* coinRect = nullptr;
  for (const auto& child : counter.Owner().Children())
    if (child->Name() == "Coin") coinRect = child->GetComponent<engine::UiRect>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(coinRect, nullptr);

  for (const ScreenSize screen : {ScreenSize{540, 1170}, ScreenSize{1080, 1920}, ScreenSize{1200, 1600}}) {
    engine::Screen::SetSize(screen.width, screen.height);
    for (const int value : {7, 42, 512, 9999, 88888}) {
      counter.SetValue(value);
      engine.Step();
      engine::Picture picture(screen.width, screen.height);
      ASSERT_TRUE(picture.ReadPixels(0, 0, screen.width, screen.height));
      const std::string name = std::to_string(value) + " at " + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height);
      if (value == 88888) {
        picture.WritePng(::testing::TempDir() + "coins_" + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height) + ".png");  // to look at
      }

      // The white glyphs inside the box (the box is dark, the coin yellow); the picture's rows run
      // from the top, the screen's from the bottom.
      const engine::UiRectangle b = box->ScreenRect();
      const engine::UiRectangle c = coinRect->ScreenRect();
      int left = screen.width, right = -1;
      for (int y = static_cast<int>(b.min.y) + 1; y < static_cast<int>(b.min.y + b.size.y) - 1; ++y) {
        for (int x = static_cast<int>(b.min.x) - 20; x < static_cast<int>(b.min.x + b.size.x) + 20; ++x) {
          if (x < 0 || x >= screen.width) continue;
          const glm::vec4 p = picture.Pixel(x, screen.height - 1 - y);
          if (p.r > 0.8f && p.g > 0.8f && p.b > 0.8f) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
        }
      }
      ASSERT_GE(right, 0) << "no digits of " << name << " in the box at (" << b.min.x << ", " << b.min.y << ") size ("
                          << b.size.x << ", " << b.size.y << ")";
      // Clear space of about a fifth of the box's height on the right, and beside the coin.
      const float padding = b.size.y * 0.18f;
      EXPECT_LE(static_cast<float>(right), b.min.x + b.size.x - padding)
          << name << ": the number ends " << (b.min.x + b.size.x - right) << " px from the box's right edge";
      EXPECT_GE(static_cast<float>(left), c.min.x + c.size.x + padding * 0.5f)
          << name << ": the number starts " << (left - c.min.x - c.size.x) << " px after the coin";
    }
  }
  renderer.DetachContext();
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
