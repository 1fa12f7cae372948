/*
 * Checks that the hand overlay follows the mouse or a finger and mirrors the press in its
 * animator. Show() has to run first in each test, since it boots the scene, sets the overlay
 * pointer that the helpers read and steps once. Input is then queued and takes effect with the
 * next engine step, after which the hand's position and pressed flag are compared. Both a canvas
 * in front of a camera and one laid directly over the screen are covered.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/panels/HandOverlay.h"
#include "tests/game/panels/PanelWorld.h"

namespace {

// The hand overlay from the game's templates over a camera canvas 5 m ahead of a UI camera.
constexpr const char* kCameraUi = R"({"objects": [
  {"id": 1, "name": "UiCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"id": 2, "name": "OtherCamera", "position": [3, 0, -10], "components": [{"type": "Camera", "depth": -1}]},
  {"name": "Ui", "components": [
    {"type": "Canvas", "mode": "cameraSpace", "worldCamera": {"ref": 1}, "planeDistance": 5,
     "scaleMode": "scaleWithScreenSize", "referenceResolution": [1080, 1920]},
    {"type": "UiManager", "uiElements": "ui/panels/UiElements.json"}]}
]})";

class HandFollowsPointer : public paneltest::PanelWorld {
 protected:
  // Uses EXPECT instead of ASSERT because gtest's fatal checks return without a value, which does
  // not compile in a function that returns a reference.
  HandOverlay& Show(const char* scene) {
    Tovik::Base::UiManager& ui = Boot(scene);
    overlay = ui.ShowOverlay<HandOverlay>();
    EXPECT_NE(overlay, nullptr);
    EXPECT_NE(overlay->hand.Get(), nullptr);
    engine.Step();  // the overlay's first frame takes the camera and canvas
    return *overlay;
  }
  glm::vec3 HandAt() const { return overlay->hand->GetTransform().Position(); }
  bool Pressed() const { return overlay->hand->GetBool(HandOverlay::kPressedParameter); }
  engine::Camera* FindCamera(const char* name) {
    return engine.GetWorld().FindObject(name)->GetComponent<engine::Camera>();
  }
  // The tolerance is in the units of the canvas: world units for the camera canvas, pixels for the
  // overlay canvas.
  static bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-3f; }

  HandOverlay* overlay = nullptr;
};

TEST_F(HandFollowsPointer, TheHandSitsOnTheCanvasPlaneUnderTheMouse) {
  HandOverlay& hand = Show(kCameraUi);
  engine::Camera* camera = FindCamera("UiCamera");
  EXPECT_EQ(hand.uiCam.Get(), camera);
  EXPECT_EQ(hand.uiCanvas.Get(), Tovik::Base::UiManager::Instance()->Canvas());

  Input().MouseMove({100, 700});
  engine.Step();
  EXPECT_TRUE(Near(HandAt(), camera->ScreenToWorldPoint({100, 700, 5})));
  // Projects the position back to the screen, so the result does not rest on ScreenToWorldPoint()
  // alone.
  EXPECT_NEAR(camera->WorldToScreenPoint(HandAt()).x, 100.0f, 0.01f);
  EXPECT_FALSE(Pressed());
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(HandFollowsPointer, PressedHoldsEveryFrameOfAStillPressAndEndsInTheFrameOfTheRelease) {
  Show(kCameraUi);
  const struct {
    const char* name;
    bool touch;
  } cases[] = {{"mouse", false}, {"finger", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.touch) {
      Input().FingerDown(7, {300, 400});
    } else {
      Input().MouseDown({300, 400});
    }
    engine.Step();
    const glm::vec3 held = HandAt();
    // No input arrives during these frames, so the flag has to come from the held state and not
    // from the press event.
    for (int frame = 0; frame < 5; ++frame) {
      engine.Step();
      EXPECT_TRUE(Pressed()) << "frame " << frame;
      EXPECT_TRUE(Near(HandAt(), held));
    }
    if (c.touch) {
      Input().FingerUp(7, {300, 400});
    } else {
      Input().MouseUp({300, 400});
    }
    engine.Step();
    EXPECT_FALSE(Pressed());
  }
}

TEST_F(HandFollowsPointer, TheAnimatorGoesToItsPressedPoseAndBack) {
  Show(kCameraUi);
  Input().MouseDown({200, 200});
  // Leaves the animator time to change state; the parameter is set at once, but the pose is
  // reached through a transition.
  engine.StepSeconds(0.3);
  EXPECT_EQ(overlay->hand->CurrentState(), "Pressed");
  Input().MouseUp({200, 200});
  engine.StepSeconds(0.3);
  EXPECT_EQ(overlay->hand->CurrentState(), "Idle");
}

TEST_F(HandFollowsPointer, ThePlaneDistanceIsReadEachFrameButTheCameraOnlyOnce) {
  HandOverlay& hand = Show(kCameraUi);
  engine::Camera* camera = FindCamera("UiCamera");
  Input().MouseMove({270, 480});
  engine.Step();

  hand.uiCanvas->planeDistance = 8.0f;
  engine.Step();
  // The third component is the distance from the camera, so the same pixel now maps to a point 8
  // units ahead instead of 5.
  EXPECT_TRUE(Near(HandAt(), camera->ScreenToWorldPoint({270, 480, 8})));

  hand.uiCanvas->worldCamera = engine::Ref<engine::Camera>(FindCamera("OtherCamera"));
  engine.Step();
  EXPECT_EQ(hand.uiCam.Get(), camera);
  // OtherCamera stands 3 units to the side, so a hand that followed the new worldCamera would miss
  // this point by far more than the tolerance.
  EXPECT_TRUE(Near(HandAt(), camera->ScreenToWorldPoint({270, 480, 8})));
}

TEST_F(HandFollowsPointer, AHiddenOverlayLeavesTheHandWhereItWas) {
  Show(kCameraUi);
  Input().MouseMove({100, 100});
  engine.Step();
  const glm::vec3 before = HandAt();
  Tovik::Base::UiManager::Instance()->HideOverlay<HandOverlay>();
  Input().MouseMove({400, 800});
  engine.Step(2);
  // The pointer went from (100, 100) to (400, 800) while the overlay was hidden, and the hand must
  // not have followed.
  EXPECT_TRUE(Near(HandAt(), before));
}

TEST_F(HandFollowsPointer, OnAnOverlayCanvasTheHandIsAtThePointerInPixels) {
  Show(paneltest::kUiScene);
  EXPECT_EQ(overlay->uiCam.Get(), nullptr);
  Input().FingerDown(3, {123, 456});
  engine.Step();
  // Without a camera the pointer's pixels are the position itself, with z at 0 and no scaling to
  // the reference resolution.
  EXPECT_TRUE(Near(HandAt(), {123, 456, 0}));
  EXPECT_TRUE(Pressed());
}

}  // namespace
