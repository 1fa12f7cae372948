#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/autoplay/AutoPlayer.h"
#include "game/settings/Variables.h"
#include "tests/game/level/LevelTestWorld.h"

namespace {

using leveltest::ItemEntry;
using leveltest::LevelWorld;

// A bicycle's parts on the level tests' bare floor under a camera of the level's own: the seat and
// one wheel lie far off to the side, out of the picture, and come first in the hierarchy, so a bot
// that took the first pair it finds would reach for them.
std::string PartsHalfOutOfSight() {
  const std::string camera = R"({"name": "Main Camera", "position": [0, 8, -6], "rotation": [55, 0, 0],
    "components": [{"type": "Camera", "main": true, "fieldOfView": 40}, {"type": "FingerSelector"}]})";
  return leveltest::LevelJson(
      "[]", camera + "," + ItemEntry("Seat", "items/parts/seat.json", {6.5f, 0.3f, -5.5f}) + "," +
                ItemEntry("Far Wheel", "items/parts/wheel.json", {6.0f, 0.3f, -6.5f}) + "," +
                ItemEntry("Frame", "items/parts/frame.json", {-0.8f, 0.3f, 0.0f}) + "," +
                ItemEntry("Near Wheel", "items/parts/wheel.json", {1.0f, 0.3f, 0.5f}));
}

// A camera that sways sideways from frame to frame, after every update (as a shake or a blend
// moves one): each frame's picture, and so each touch of the next frame, sees it somewhere else.
class SwayingCamera : public engine::Component {
  M3D_TYPE(SwayingCamera, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<SwayingCamera>&) {}
  float sway = 0.7f;  // metres either side of where it stood

 protected:
  void OnLateUpdate() override {
    if (!centre_) centre_ = GetTransform().Position();
    right_ = !right_;
    GetTransform().SetPosition(*centre_ + glm::vec3(right_ ? sway : -sway, 0.0f, 0.0f));
  }

 private:
  std::optional<glm::vec3> centre_;
  bool right_ = false;
};

// Two pairs on the level tests' bare floor under a camera of the level's own.
std::string TwoPairsInSight() {
  const std::string camera = R"({"name": "Main Camera", "position": [0, 8, -6], "rotation": [55, 0, 0],
    "components": [{"type": "Camera", "main": true, "fieldOfView": 40}, {"type": "FingerSelector"},
                   {"type": "SwayingCamera"}]})";
  return leveltest::LevelJson(
      "[]", camera + "," + ItemEntry("Frame", "items/parts/frame.json", {-1.0f, 0.3f, 0.0f}) + "," +
                ItemEntry("Wheel", "items/parts/wheel.json", {1.0f, 0.3f, 0.5f}) + "," +
                ItemEntry("Seat", "items/parts/seat.json", {-1.0f, 0.3f, 1.8f}) + "," +
                ItemEntry("Other Wheel", "items/parts/wheel.json", {1.0f, 0.3f, -1.5f}));
}

bool OnScreen(const AItem& item) {
  const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(item.GetTransform().Position());
  return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= engine::Screen::Width() && p.y <= engine::Screen::Height();
}

using AutoPlayerMoves = LevelWorld;

TEST_F(AutoPlayerMoves, InBothModesTheBotMergesThePairInSightAndNeverReachesOffScreen) {
  for (GameplayVars::Merge mode : {GameplayVars::Merge::Tap, GameplayVars::Merge::DragNDrop}) {
    SCOPED_TRACE(mode == GameplayVars::Merge::Tap ? "tap mode" : "drag mode");
    ASSERT_TRUE(OverrideMergeMode(engine.GetAssets(), mode));
    engine.LoadSceneJson(R"({"objects": []})");
    Level& level = PlaceLevel(PartsHalfOutOfSight());
    engine.StepSeconds(1.0);
    ASSERT_FALSE(OnScreen(*FindItem("Seat")));
    ASSERT_FALSE(OnScreen(*FindItem("Far Wheel")));
    ASSERT_TRUE(OnScreen(*FindItem("Frame")));

    AutoPlayer* bot = engine.Create("Bot")->AddComponent<AutoPlayer>();
    engine.StepSeconds(1.5);
    EXPECT_EQ(bot->merges, 1);
    EXPECT_EQ(bot->failedMoves, 0);
    EXPECT_EQ(FindItem("Frame"), nullptr) << "the pair in sight merged";
    EXPECT_EQ(FindItem("Near Wheel"), nullptr);
    ASSERT_NE(FindItem("Seat"), nullptr);
    EXPECT_TRUE(FindItem("Seat")->IsInPlay());
    EXPECT_TRUE(FindItem("Far Wheel")->IsInPlay());
    // Nothing else is in sight to pair with, so the bot waits, and says so in time.
    engine.StepSeconds(bot->stallSeconds + 1.0);
    EXPECT_EQ(bot->merges, 1);
    bool said = false;
    for (const std::string& w : engine.Log().Texts(engine::LogLevel::Warning))
      said = said || w.rfind("AutoPlayer: no pair to pick in Test Level", 0) == 0;
    EXPECT_TRUE(said);
    engine::Destroy(bot->Owner());
    level.Owner().Destroy();
    engine.Step();
  }
}

TEST_F(AutoPlayerMoves, TheBotAimsWithTheCameraPoseThatTheTouchReadsItsFingersAgainst) {
  engine::TypeRegistry::Register<SwayingCamera>();
  for (GameplayVars::Merge mode : {GameplayVars::Merge::Tap, GameplayVars::Merge::DragNDrop}) {
    SCOPED_TRACE(mode == GameplayVars::Merge::Tap ? "tap mode" : "drag mode");
    ASSERT_TRUE(OverrideMergeMode(engine.GetAssets(), mode));
    engine.LoadSceneJson(R"({"objects": []})");
    Level& level = PlaceLevel(TwoPairsInSight());
    engine.StepSeconds(1.0);
    for (const char* name : {"Frame", "Wheel", "Seat", "Other Wheel"})
      ASSERT_TRUE(OnScreen(*FindItem(name))) << name;
    engine.Log().Clear();

    AutoPlayer* bot = engine.Create("Bot")->AddComponent<AutoPlayer>();
    engine.StepSeconds(4.0);
    EXPECT_EQ(bot->failedMoves, 0);
    EXPECT_GE(bot->merges, 2);
    for (const std::string& w : engine.Log().Texts(engine::LogLevel::Warning)) ADD_FAILURE() << w;
    engine::Destroy(bot->Owner());
    level.Owner().Destroy();
    engine.Step();
  }
}

}  // namespace
