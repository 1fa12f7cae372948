// The game-done frame of the game scene, drawn off-screen: the card sits in the lower part of the
// screen and the finished item is framed above it.
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "base/ui/UiManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "game/panels/GameDonePanel.h"
#include "engine/testing/OffscreenGl.h"
#include "tests/game/level/LevelTestWorld.h"
#include "tests/game/panels/PlayThrough.h"

namespace {

class GameDonePicture : public leveltest::LevelWorld {};

TEST_F(GameDonePicture, TheFinishedItemIsFramedAboveThePanel) {
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.StepSeconds(1.5);
  std::vector<engine::Ref<AItem>> finished;
  struct Finished {
    std::vector<engine::Ref<AItem>>* items;
    void On(ItemCompleteEvent& e) { items->emplace_back(e.item); }
  } listener{&finished};
  engine::Subscription heard1 = Tovik::Base::CentralBus::Subscribe<ItemCompleteEvent>({&listener, &Finished::On}, 0);
  leveltest::BusRecorder bus;
  paneltest::PlayToTheEnd(engine, paneltest::LevelInPlay, [&] { return !bus.doneTimes.empty(); });
  heard1.Cancel();
  ASSERT_EQ(bus.doneTimes.size(), 1u);
  engine.StepSeconds(1.5);
  ASSERT_NE(Tovik::Base::UiManager::Instance()->GetCurrentPanelAs<GameDonePanel>(), nullptr);
  ASSERT_FALSE(finished.empty());
  ASSERT_TRUE(finished.back());

  engine::Picture picture(540, 960);
  ASSERT_TRUE(picture.ReadPixels(0, 0, 540, 960));
  renderer.DetachContext();
  picture.WritePng(::testing::TempDir() + "game_done.png");  // to look at
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();

  // Screen points (pixels, bottom-left origin) at half the reference size: the card spans x 55 to
  // 485 and y 55 to 355.
  const auto at = [&](int x, int y) { return glm::vec3(picture.Pixel(x, picture.Height() - 1 - y)); };
  const glm::vec3 card{0.98f, 0.96f, 0.9f};
  const auto isCard = [&](glm::vec3 c) {
    return glm::all(glm::lessThan(glm::abs(c - card), glm::vec3(0.05f)));
  };
  EXPECT_TRUE(isCard(at(80, 330)));
  EXPECT_FALSE(isCard(at(80, 420))) << "nothing of the panel above its card";

  const glm::vec3 item =
      engine::Camera::Main()->WorldToScreenPoint(finished.back()->GetTransform().Position());
  EXPECT_GT(item.y, 355.0f + 60.0f) << "the item stands clear above the card";
  // The bicycle's dark tyres show around the item's place: the item itself is in the picture.
  int dark = 0;
  for (int y = static_cast<int>(item.y) - 40; y < static_cast<int>(item.y) + 140; y += 2) {
    for (int x = static_cast<int>(item.x) - 120; x < static_cast<int>(item.x) + 120; x += 2) {
      if (x < 0 || x >= 540 || y < 0 || y >= 960) continue;
      if (glm::all(glm::lessThan(at(x, y), glm::vec3(0.2f)))) ++dark;
    }
  }
  EXPECT_GT(dark, 100);
}

}  // namespace
