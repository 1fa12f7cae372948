// The first frame of a few shipped levels in the game scene, drawn off-screen on tall and on
// standard phones: every item lies inside the picture and below the in-game panel's top band, the
// board fills most of the width, and the items bring many colours of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/OffscreenGl.h"
#include "game/board/Board.h"
#include "game/board/BoardCamera.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

// A colour group: a 30-degree slice of hue, light or dark, for clearly coloured pixels; white,
// grey and black for the rest.
int ColourGroup(glm::vec3 c) {
  const float maxC = std::max({c.r, c.g, c.b}), minC = std::min({c.r, c.g, c.b});
  const float chroma = maxC - minC;
  if (chroma < 0.18f) return maxC > 0.8f ? 100 : (maxC < 0.2f ? 101 : 102);
  float hue = 0.0f;
  if (maxC == c.r)
    hue = std::fmod((c.g - c.b) / chroma + 6.0f, 6.0f);
  else if (maxC == c.g)
    hue = (c.b - c.r) / chroma + 2.0f;
  else
    hue = (c.r - c.g) / chroma + 4.0f;
  return static_cast<int>(hue * 2.0f) * 2 + (maxC > 0.6f ? 1 : 0);
}

// The groups that cover at least `minPixels` pixels of the picture's part below `top` rows.
std::set<int> ColourGroups(const engine::Picture& picture, int top, int minPixels) {
  std::map<int, int> counts;
  for (int y = top; y < picture.Height(); y += 2)
    for (int x = 0; x < picture.Width(); x += 2) ++counts[ColourGroup(glm::vec3(picture.Pixel(x, y)))];
  std::set<int> groups;
  for (auto [group, count] : counts)
    if (count * 4 >= minPixels) groups.insert(group);
  return groups;
}

struct PictureCase {
  int level;
  int width, height;
};

class LevelPicture : public leveltest::LevelWorld, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(LevelPicture, TheFirstFrameShowsEveryItemBelowTheBandOnABoardThatFillsTheWidth) {
  const PictureCase c = GetParam();
  {
    auto window = engine::testing::OpenOffscreenGl(engine::GlApi::DesktopCore33, c.width, c.height);
    if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
    engine::Screen::SetSize(c.width, c.height);
    engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();

    LoadGame();
    for (int done = 1; done < c.level; ++done) SaveGameManager::Instance()->OnLevelDone();
    engine.Step();
    ASSERT_NE(CurrentLevel(), nullptr);
    ASSERT_EQ(CurrentLevel()->Owner().Name(), "Level " + std::to_string(c.level));
    engine.StepSeconds(2.5);  // the items drop into the tray, the camera's move in ends (undrawn)
    renderer.AttachContext(window->Api());
    engine.Step();
    engine::Picture picture(c.width, c.height);
    ASSERT_TRUE(picture.ReadPixels(0, 0, c.width, c.height));
    picture.WritePng(::testing::TempDir() + "level" + std::to_string(c.level) + "_" +
                     std::to_string(c.height) + ".png");

    engine::Camera* camera = engine::Camera::Main();
    const BoardCamera* framing = camera->Owner().GetComponent<BoardCamera>();
    ASSERT_NE(framing, nullptr);
    // The band's lower edge on the screen, from the in-game panel's top band itself.
    const float band = static_cast<float>(c.height) -
                       framing->hudHeight * Tovik::Base::UiManager::Instance()->Canvas()->Scale();
    int items = 0;
    for (const AItem* item : CurrentLevel()->ItemsInPlay()) {
      const glm::vec3 p = camera->WorldToScreenPoint(item->GetTransform().Position());
      EXPECT_TRUE(p.z > 0 && p.x > 0 && p.x < c.width && p.y > 0 && p.y < band)
          << item->Owner().Name() << " shows at (" << p.x << ", " << p.y << ")";
      ++items;
    }
    EXPECT_GT(items, 0);

    const Board* board = Board::Find(engine.GetWorld());
    float xMin = 1e9f, xMax = -1e9f;
    for (const glm::vec3& corner : board->Corners()) {
      const float x = camera->WorldToScreenPoint(corner).x;
      xMin = std::min(xMin, x);
      xMax = std::max(xMax, x);
    }
    EXPECT_GT((xMax - xMin) / static_cast<float>(c.width), 0.85f) << "the board fills most of the width";

    // The items' own colours: the groups of the picture below the band that the bare board does
    // not have.
    const int top = c.height - static_cast<int>(band);
    const std::set<int> withItems = ColourGroups(picture, top, 150);
    for (AItem* item : CurrentLevel()->ItemsInPlay()) item->Owner().SetActive(false);
    engine.Step();
    engine::Picture bare(c.width, c.height);
    ASSERT_TRUE(bare.ReadPixels(0, 0, c.width, c.height));
    const std::set<int> board0 = ColourGroups(bare, top, 150);
    std::size_t own = 0;
    for (int group : withItems) own += board0.count(group) ? 0 : 1;
    EXPECT_GE(own, 8u) << "distinct colour groups the items bring (of " << withItems.size() << " in all)";
    renderer.DetachContext();
  }
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

std::string CaseName(const ::testing::TestParamInfo<PictureCase>& info) {
  return "Level" + std::to_string(info.param.level) + "At" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPicture,
                         ::testing::Values(PictureCase{10, 1080, 2340}, PictureCase{30, 1080, 2340},
                                           PictureCase{20, 1080, 1920}, PictureCase{30, 1080, 1920}),
                         CaseName);

}  // namespace
