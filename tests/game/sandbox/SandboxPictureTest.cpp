// The settled sandbox drawn off-screen: coloured objects on a lit floor with their shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/StartupHooks.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestEngine.h"
#include "game/registry/GameTypes.h"
#include "engine/testing/OffscreenGl.h"

namespace {

float Luminance(glm::vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
bool IsGrey(glm::vec4 c) { return std::abs(c.r - c.g) < 0.04f && std::abs(c.g - c.b) < 0.04f; }

TEST(SandboxPicture, TheSettledSceneShowsColouredObjectsAndShadowsOnTheFloor) {
  engine::RunStartupHooks();
  RegisterGameTypes();
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::TestEngine engine;
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  ASSERT_TRUE(engine.LoadScene("Sandbox"));
  // The bodies need these steps to fall and settle; the picture read afterwards shows the last
  // frame drawn.
  engine.Step(300);
  engine::Picture picture(540, 960);
  // The pixels are read while the context is still attached.
  ASSERT_TRUE(picture.ReadPixels(0, 0, 540, 960));
  renderer.DetachContext();
  picture.WritePng(::testing::TempDir() + "sandbox_settled.png");  // to look at

  // The floor fills the middle of the picture: its grey pixels are lit or in shadow.
  std::vector<float> greys;
  int red = 0, green = 0, blue = 0;
  // Every second pixel each way: 240 rows of 270 samples, 64,800 in all.
  for (int y = 320; y < 800; y += 2) {
    for (int x = 0; x < 540; x += 2) {
      const glm::vec4 c = picture.Pixel(x, y);
      if (IsGrey(c)) greys.push_back(Luminance(c));
      red += c.r > 0.5f && c.g < 0.3f && c.b < 0.3f;
      green += c.g > 0.4f && c.r < 0.3f && c.b < 0.35f;
      blue += c.b > 0.5f && c.r < 0.3f;
    }
  }
  // Also guards the percentile below, which would index an empty vector.
  ASSERT_GT(greys.size(), 1000u);
  std::sort(greys.begin(), greys.end());
  // The 90th percentile stands for lit floor, so a few brighter grey pixels cannot set the level.
  // With lit at 0.8, a grey under 0.6 counts as shadow.
  const float lit = greys[greys.size() * 9 / 10];
  const auto shadowed = std::count_if(greys.begin(), greys.end(), [&](float l) { return l < 0.75f * lit; });
  EXPECT_GT(shadowed, static_cast<long>(greys.size() / 50)) << "no shadow on the floor";
  EXPECT_GT(red, 100);
  EXPECT_GT(green, 100);
  EXPECT_GT(blue, 100);
}

}  // namespace
