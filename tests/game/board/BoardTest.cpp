/*
 * Loads the board template into small scenes and checks how the camera frames it, how its tray is
 * sized and how items that leave it come back. The framing tests set the screen size, load the
 * scene and run frames before they read the camera, because the view depends on both the screen
 * and the loaded board. The last test places a level of four parts, forces two of them off the
 * board and then merges what is left, so a lost part would show up as a level that cannot end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/RigidBody.h"
#include "game/board/Board.h"
#include "game/board/BoardCamera.h"
#include "game/board/PlayVolume.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

using leveltest::LevelWorld;

// A canvas like the game's (its top band is what the camera keeps clear) and the board alone.
constexpr const char* kFramingScene = R"({"objects": [
  {"name": "Ui", "components": [{"type": "Canvas", "mode": "screenOverlay", "scaleMode": "scaleWithScreenSize",
                                  "referenceResolution": [1080, 1920], "match": 0.5}]},
  {"name": "Board", "template": "levels/Board.json"}
]})";

struct ScreenCase {
  const char* name;
  int width, height;
};

using BoardFraming = LevelWorld;

// Projects the board's corners to the screen and compares their bounding box with the area below
// the band. The scene is loaded anew for each size, so no framing carries over from the case
// before.
TEST_F(BoardFraming, TheWholeBoardFillsEveryPortraitScreenBelowTheTopBand) {
  const ScreenCase cases[] = {
      {"9:16 phone", 1080, 1920},     {"9:19.5 phone", 1080, 2340}, {"9:21 phone", 1080, 2520},
      {"small 9:16 phone", 540, 960}, {"3:4 tablet", 1536, 2048},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Screen::SetSize(c.width, c.height);
    engine.LoadSceneJson(kFramingScene);
    engine.Step(2);
    engine::Camera* camera = engine::Camera::Main();
    Board* board = Board::Find(engine.GetWorld());
    auto* canvas = engine.GetWorld().FindComponents<engine::Canvas>().front();
    ASSERT_TRUE(camera && board);
    // The band's height is given in canvas units, and the canvas scale turns it into pixels. On
    // the 540 by 960 screen both sides are half the reference resolution, so the band takes half
    // as many pixels as at 1080 by 1920.
    const float hud = camera->Owner().GetComponent<BoardCamera>()->hudHeight * canvas->Scale();
    const float free = static_cast<float>(c.height) - hud;

    // The limits start far outside any screen, so the first corner replaces them all.
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
    for (const glm::vec3& corner : board->Corners()) {
      const glm::vec3 p = camera->WorldToScreenPoint(corner);
      xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
      yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
    }
    EXPECT_GE(xMin, 0.0f);
    EXPECT_LE(xMax, static_cast<float>(c.width));
    EXPECT_GE(yMin, 0.0f);
    // Screen y counts upwards from the bottom edge, so the free area ends at the screen height
    // less the band.
    EXPECT_LE(yMax, free) << "the board reaches under the top band";
    // Fills the screen: the limiting side is nearly all used.
    const float widthUsed = (xMax - xMin) / static_cast<float>(c.width);
    const float heightUsed = (yMax - yMin) / free;
    // The board keeps its proportions, so in general one side runs out of room first, and the
    // larger share is the one to test. On a screen 1080 wide that is limited by its width, the
    // board must span more than 972 pixels.
    EXPECT_GT(std::max(widthUsed, heightUsed), 0.9f)
        << widthUsed << " of the width, " << heightUsed << " of the free height";
  }
  EXPECT_TRUE(engine.Errors().empty());
}

// The screen changes shape after the scene has been framed, and a single frame must be enough for
// the camera to move.
TEST_F(BoardFraming, TheCameraFramesTheBoardAgainWhenTheScreenChangesShape) {
  engine::Screen::SetSize(1080, 1920);
  engine.LoadSceneJson(kFramingScene);
  engine.Step(2);
  engine::Camera* camera = engine::Camera::Main();
  const glm::vec3 before = camera->GetTransform().Position();
  engine::Screen::SetSize(1536, 2048);
  engine.Step(1);
  EXPECT_NE(camera->GetTransform().Position(), before);
  const glm::vec4 free = camera->Owner().GetComponent<BoardCamera>()->FreeRect();
  // The margin is a fraction of the screen width and z is the right edge of the free area. Using
  // the new width of 1536 here also shows that the rectangle was not kept from the old screen.
  EXPECT_FLOAT_EQ(free.z, 1536.0f * (1.0f - camera->Owner().GetComponent<BoardCamera>()->margin));
}

// The level overrides the template's size, and the floor and walls must follow it.
TEST_F(BoardFraming, ALevelThatSetsASmallerBoardGetsASmallerTray) {
  engine.LoadSceneJson(R"({"objects": [{"name": "Board", "template": "levels/Board.json",
                                         "components": [{"type": "Board", "size": [4, 6]}]}]})");
  engine.Step();
  Board* board = Board::Find(engine.GetWorld());
  ASSERT_NE(board, nullptr);
  const engine::SceneObject* floor = board->floor.Get();
  ASSERT_NE(floor, nullptr);
  // The floor reaches under the walls on both sides: with walls 0.5 thick, a board 4 wide gets a
  // floor 5 wide.
  EXPECT_FLOAT_EQ(floor->GetTransform().LocalScale().x, 4.0f + 2.0f * board->wallThickness);
  EXPECT_FLOAT_EQ(floor->GetTransform().LocalScale().z, 6.0f + 2.0f * board->wallThickness);
  const engine::SceneObject* farWall = board->walls.at(3).Get();
  // The wall's centre lies half a thickness beyond the board's edge at z = 3, half of the depth of
  // 6, so its inner face stands exactly on that edge.
  EXPECT_FLOAT_EQ(farWall->GetTransform().LocalPosition().z, 3.0f + 0.5f * board->wallThickness);
}

// A level of a bicycle's parts on its board (on the level tests' bare scene), for items that leave it.
class ItemsLeavingTheBoard : public LevelWorld {
 protected:
  // Four parts that join into one bicycle, which takes three merges.
  Level& PlaceBicycleParts() {
    const std::string items = leveltest::ItemEntry("Frame", "items/parts/frame.json", {-1.5f, 0.6f, -2}) +
                              "," +
                              leveltest::ItemEntry("Wheel A", "items/parts/wheel.json", {0.5f, 0.6f, -3.5f}) +
                              "," + leveltest::ItemEntry("Wheel B", "items/parts/wheel.json", {0, 0.6f, 2}) +
                              "," + leveltest::ItemEntry("Seat", "items/parts/seat.json", {-1.5f, 0.6f, 2});
    return PlaceLevel(leveltest::LevelJson("[]", R"({"name": "Board", "template": "levels/Board.json"},)" +
                                                     std::string(leveltest::kConfettiEntry) + "," + items));
  }
};

TEST_F(ItemsLeavingTheBoard, AnItemThrownOverTheWallAndOnePushedThroughTheFloorComeBackAndTheLevelEnds) {
  // Created before the level is placed, so it hears the level's events from the start.
  leveltest::BusRecorder bus;
  Level& level = PlaceBicycleParts();
  engine.StepSeconds(1.0);
  Board* board = Board::Find(engine.GetWorld());
  AItem* thrown = FindItem("Wheel A");
  AItem* sunk = FindItem("Wheel B");
  ASSERT_TRUE(board && thrown && sunk);

  // The body may have gone to sleep during the second of settling, so it is woken before it gets
  // its velocity.
  thrown->Body()->WakeUp();
  thrown->Body()->SetVelocity({7.0f, 7.0f, 0.0f});
  // Setting the position directly skips the collision with the floor, as if the item had been
  // pushed through.
  sunk->GetTransform().SetPosition({0.0f, -3.0f, 1.0f});
  // The thrown one is seen outside the walls on its way.
  bool seenOutside = false;
  // The flag keeps its value once set, because the item may already be back inside when the 60
  // frames are over.
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    seenOutside = seenOutside || !board->Contains(thrown->GetTransform().Position(), 0.0f);
  }
  EXPECT_TRUE(seenOutside) << "the throw did not clear the wall";
  // Within a second both are back over the board, and they settle on it.
  engine.StepSeconds(2.0);
  for (AItem* item : {thrown, sunk}) {
    SCOPED_TRACE(item->Owner().Name());
    const glm::vec3 p = item->GetTransform().Position();
    EXPECT_TRUE(board->Contains(p, 0.0f)) << p.x << ", " << p.y << ", " << p.z;
    EXPECT_LT(p.y, board->wallHeight);
  }
  // One return for each of the two items; a second return of either would raise the count.
  EXPECT_EQ(board->Owner().GetComponent<PlayVolume>()->Returned(), 2);

  // Nothing was lost: the parts still make the bicycle, and the level ends.
  for (int merges = 0; merges < 3; ++merges) {
    // The list is built anew in each round, since a merge changes which items are in play, and
    // items still merging cannot be used.
    std::vector<AItem*> loose;
    for (AItem* item : level.ItemsInPlay())
      if (!item->IsMerging()) loose.push_back(item);
    bool started = false;
    // Tries each pair once and stops at the first merge that starts; if a start is refused, the
    // search goes on.
    for (std::size_t i = 0; i < loose.size() && !started; ++i)
      for (std::size_t j = i + 1; j < loose.size() && !started; ++j)
        if (AItem::CanBeMerged(*loose[i], *loose[j])) started = loose[i]->StartMerge(*loose[j]);
    ASSERT_TRUE(started) << "merge " << merges;
    // Gives the merge time to finish, so its result can take part in the next round.
    engine.StepSeconds(1.5);
  }
  engine.StepSeconds(1.0);
  EXPECT_EQ(bus.doneTimes.size(), 1u);
  // The message after the check is evaluated only when the check fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

}  // namespace
