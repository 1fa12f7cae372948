// A selected item drawn off-screen: its fill colour over it and its outline colour around it.
#include <gtest/gtest.h>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/game/items/ItemTestWorld.h"

namespace {

class ItemPicture : public itemtest::ItemWorld {};

TEST_F(ItemPicture, ASelectedItemShowsItsFillColourAndItsOutlineColour) {
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  // Colours that nothing else in the picture has: a strong green fill and a magenta ring.
  Vars().item.fillSelected = {0.0f, 1.0f, 0.0f, 0.85f};
  Vars().item.outlineStd = {1.0f, 0.0f, 1.0f, 1.0f};
  Load({{"Ball", "items/ball.json", {0.0f, 0.5f, 0.0f}}});
  AItem* ball = Find("Ball");
  TapOn(*ball);
  ASSERT_EQ(ball->CurrentOutlineStyle(), AItem::OutlineStyle::Selected);
  engine.Step(1);
  engine::Picture picture(540, 960);
  ASSERT_TRUE(picture.ReadPixels(0, 0, 540, 960));
  renderer.DetachContext();
  picture.WritePng(::testing::TempDir() + "item_selected.png");  // to look at

  const glm::vec2 centre = ScreenOf(*ball);
  const int cx = static_cast<int>(centre.x);
  const int cy = 960 - 1 - static_cast<int>(centre.y);  // picture rows run from the top
  const glm::vec4 middle = picture.Pixel(cx, cy);
  EXPECT_GT(middle.g, 0.6f) << "the fill lies over the item";
  EXPECT_LT(middle.r, 0.4f);
  int ring = 0;
  for (int y = cy - 80; y <= cy + 80; ++y) {
    for (int x = cx - 80; x <= cx + 80; ++x) {
      const glm::vec4 c = picture.Pixel(x, y);
      ring += c.r > 0.8f && c.g < 0.3f && c.b > 0.8f;
    }
  }
  EXPECT_GT(ring, 100) << "the outline colour rings the item";
}

}  // namespace
