/*
 * Checks the record kept for each finger: its age, start, serial and tap verdict, and the ray it
 * gives into the scene. The scripts place events by frame at 60 frames per second, so a frame
 * number divided by 60 is the age in seconds. A lifted finger is still listed, with wentUp set, in
 * the frame of its lift and is gone in the next, which is why the tests step exactly to the lift
 * before reading it. The last test replaces the limits for a tap with those of a settings asset.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <utility>

#include "TouchScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TempFolder.h"

namespace touchtest {
namespace {

class FingerRecord : public TouchScene {};

TEST_F(FingerRecord, LiftIsATapOnlyWhenShortAndNearItsStart) {
  // 60 frames per second; the defaults are 0.25 s and 25 pixels.
  struct Case {
    const char* name;
    std::vector<std::pair<int, glm::vec2>> moves;  // frame after the down, offset from the start
    int upFrame;
    glm::vec2 upOffset;
    bool tap;
  };
  // Frame 14 is 14 / 60 = 0.233 seconds, just under 0.25, and frame 20 is 0.333, over it. A slide
  // of 20 pixels stays under 25 and one of 30 does not. The last case ends at its start but was 40
  // pixels away on the way, so the furthest point decides.
  const Case cases[] = {
      {"lift in the frame it went down", {}, 0, {0, 0}, true},
      {"short press", {}, 6, {0, 0}, true},
      {"press just within the tap time", {}, 14, {0, 0}, true},
      {"long press", {}, 20, {0, 0}, false},
      {"small slide", {{1, {10, 0}}}, 3, {20, 0}, true},
      {"slide past the tap movement", {{1, {10, 0}}}, 3, {0, 30}, false},
      {"slide away and back", {{1, {40, 0}}}, 3, {0, 0}, false},
  };
  const glm::vec2 start{200.0f, 300.0f};
  std::int64_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script().At(0, engine::InputEvent::FingerDown(id, start));
    for (const auto& [frame, offset] : c.moves)
      Script().At(frame, engine::InputEvent::FingerMove(id, start + offset));
    Script().At(c.upFrame, engine::InputEvent::FingerUp(id, start + c.upOffset));
    // Frame 0 counts as well, so reaching frame upFrame takes one step more.
    engine.Step(c.upFrame + 1);
    ASSERT_EQ(GetTouch().Fingers().size(), 1u);
    const engine::Finger& finger = GetTouch().Fingers()[0];
    EXPECT_TRUE(finger.wentUp);
    EXPECT_EQ(finger.isTap, c.tap);
    // Drops the lifted finger, so that the next case again finds exactly one in the list.
    engine.Step();
    ++id;
  }
}

// The press lasts 3 / 60 = 0.05 seconds and does not move, so by time and distance it would be a
// tap; only the way it ended rules that out.
TEST_F(FingerRecord, AShortPressCutOffByLostFocusIsNoTap) {
  Script().At(0, engine::InputEvent::FingerDown(7, {200.0f, 300.0f}));
  Script().At(3, engine::InputEvent::FocusLost());
  engine.Step(4);
  ASSERT_EQ(GetTouch().Fingers().size(), 1u);
  EXPECT_TRUE(GetTouch().Fingers()[0].wentUp);
  EXPECT_FALSE(GetTouch().Fingers()[0].isTap);
}

TEST_F(FingerRecord, AgeAndStartFollowTheTouch) {
  Script().FingerDown(3, {100.0f, 100.0f});
  engine.Step();
  ASSERT_EQ(GetTouch().Fingers().size(), 1u);
  // A copy, not a reference, since the record in the list changes with the following frames.
  const engine::Finger first = GetTouch().Fingers()[0];
  EXPECT_TRUE(first.wentDown);
  EXPECT_FLOAT_EQ(first.age, 0.0f);

  Script().FingerMove(3, {130.0f, 90.0f});
  engine.Step(30);
  ASSERT_EQ(GetTouch().Fingers().size(), 1u);
  const engine::Finger later = GetTouch().Fingers()[0];
  EXPECT_FALSE(later.wentDown);
  EXPECT_EQ(later.serial, first.serial);
  // 30 frames after the press make 30 / 60 = 0.5 seconds; the small tolerance allows for rounding.
  EXPECT_NEAR(later.age, 0.5f, 1e-4f);
  EXPECT_EQ(later.startPosition, glm::vec2(100.0f, 100.0f));
  EXPECT_EQ(later.position, glm::vec2(130.0f, 90.0f));
  EXPECT_EQ(GetTouch().FindFinger(first.serial), &GetTouch().Fingers()[0]);

  Script().FingerUp(3, {130.0f, 90.0f});
  // The first of the two frames reports the lift, the second takes the finger off the list.
  engine.Step(2);
  EXPECT_TRUE(GetTouch().Fingers().empty());
  EXPECT_EQ(GetTouch().FindFinger(first.serial), nullptr);

  // The same device id later is a new touch with a serial of its own.
  Script().FingerDown(3, {100.0f, 100.0f});
  engine.Step();
  ASSERT_EQ(GetTouch().Fingers().size(), 1u);
  EXPECT_NE(GetTouch().Fingers()[0].serial, first.serial);
}

TEST_F(FingerRecord, AgeIsGameTimeAndStandsStillWhilePaused) {
  Script().FingerDown(1, {100.0f, 100.0f});
  engine.Step();
  // With a time scale of 0 the 60 frames add nothing to the age, so a press held for a second of
  // frames still ends as a tap.
  engine.GetWorld().GetClock().SetTimeScale(0.0);
  engine.Step(60);
  EXPECT_FLOAT_EQ(GetTouch().Fingers()[0].age, 0.0f);
  Script().FingerUp(1, {100.0f, 100.0f});
  engine.Step();
  EXPECT_TRUE(GetTouch().Fingers()[0].isTap);
}

TEST_F(FingerRecord, RayGoesFromTheMainCameraThroughTheFinger) {
  engine::SelectableByFinger* item = Item("Item", {1.0f, 2.0f, 0.0f});
  Script().FingerDown(1, ScreenOf(item->Owner()));
  engine.Step();
  const engine::Finger& finger = GetTouch().Fingers()[0];
  const engine::Ray ray = finger.GetRay();
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  engine::RayHit hit;
  ASSERT_TRUE(engine.GetWorld().Service<engine::PhysicsWorld>().RayCast(ray, hit));
  // Comparing addresses proves that the ray met this very item and not just something.
  EXPECT_EQ(&hit.collider->Owner(), &item->Owner());

  // Through another camera, the ray starts at that camera.
  engine::SceneObject* side = engine.Create("Side");
  side->GetTransform().SetPosition({5.0f, 0.0f, -10.0f});
  auto* sideCamera = side->AddComponent<engine::Camera>();
  EXPECT_NEAR(finger.GetRay(sideCamera).origin.x, 5.0f, 0.1f);
}

TEST_F(FingerRecord, RayWithoutAnyCameraHitsNothing) {
  camera->main = false;
  Script().FingerDown(1, {100.0f, 100.0f});
  engine.Step();
  const engine::Ray ray = GetTouch().Fingers()[0].GetRay();
  // A zero direction is the answer when there is no camera, so a caller that normalises it or
  // divides by its length has to check first.
  EXPECT_EQ(ray.direction, glm::vec3(0.0f));
  ASSERT_FALSE(engine.Errors().empty());
  // The last error is read, because the press itself makes the selector report the missing camera
  // before this.
  EXPECT_NE(engine.Errors().back().find("Finger::GetRay(): no camera"), std::string::npos);
}

TEST(TouchSettingsData, SelectorsSettingsAssetDecidesWhatATapIs) {
  // Declared before the engine and so destroyed after it: the folder outlives the engine that
  // loads from it.
  engine::TempFolder assets;
  assets.Write("touch/slow.json", R"({"type": "TouchSettings", "tapTime": 0.5, "tapMovement": 40})");
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterTouchTypes();
  engine::TestEngine engine(assets.Root());
  engine.LoadSceneJson(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "main": true}]},
      {"name": "Manager", "components": [{"type": "FingerSelector", "settings": "touch/slow.json"}]}]})");
  engine::Touch& touch = engine.GetWorld().Service<engine::Touch>();
  // The settings hold as soon as the scene is loaded, before any frame has run.
  EXPECT_FLOAT_EQ(touch.Settings().tapTime, 0.5f);
  EXPECT_FLOAT_EQ(touch.Settings().tapMovement, 40.0f);

  // 0.4 s and 30 pixels: no tap by default, a tap by these settings.
  auto& script = engine.GetWorld().Service<engine::ScriptedInput>();
  script.At(0, engine::InputEvent::FingerDown(1, {100.0f, 100.0f}));
  script.At(24, engine::InputEvent::FingerUp(1, {130.0f, 100.0f}));
  engine.Step(25);
  ASSERT_EQ(touch.Fingers().size(), 1u);
  EXPECT_TRUE(touch.Fingers()[0].isTap);

  // The defaults come back when the selector goes.
  engine.GetWorld().FindObject("Manager")->SetActive(false);
  // No step is needed here either: deactivating the object brings the default back at once.
  EXPECT_FLOAT_EQ(touch.Settings().tapTime, 0.25f);
  EXPECT_EQ(engine.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace touchtest
