/*
 * Drives an orbit camera with scripted mouse input and checks its yaw, pitch and distance and the
 * position they lead to. The rig queues input, the next frame applies it, and the expected
 * position is worked out separately from the three values. Angles and distance change by dragging
 * with the right button, by the wheel or by a requested turn. The limits are enforced only when
 * the mouse or wheel changes a value, so values set in other ways may lie outside them until then.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestEngine.h"
#include "game/cameras/CameraTypes.h"
#include "game/cameras/OrbitCamera.h"

namespace {

// Compares each component on its own, so a failure shows which axis is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An orbit camera around a target at (0, 1, 0); the mouse axes read raw pixels and wheel steps, so
// an axis amount equals the scripted movement.
struct OrbitRig {
  engine::TestEngine engine;
  engine::SceneObject* target = nullptr;
  OrbitCamera* orbit = nullptr;
  engine::ScriptedInput* input = nullptr;
  // The pointer's absolute position, kept here because the scripted input takes positions while
  // the tests think in movements.
  glm::vec2 mouse{270, 100};

  explicit OrbitRig(glm::vec3 startEuler = {0, 0, 0}) {
    RegisterCameraTypes();
    engine::InputState& state = engine.GetWorld().Service<engine::InputState>();
    // A sensitivity of 1 removes the scaling between the scripted movement and the axis, so the
    // expected angles can be worked out from pixels alone.
    state.SetAxisSensitivity("Mouse X", 1.0f);
    state.SetAxisSensitivity("Mouse Y", 1.0f);
    state.SetAxisSensitivity("Mouse ScrollWheel", 1.0f);
    input = &engine.GetWorld().Service<engine::ScriptedInput>();
    target = engine.Create("Target");
    target->GetTransform().SetPosition({0, 1, 0});
    engine::SceneObject* camera = engine.Create("Orbit");
    camera->GetTransform().SetEulerAngles(startEuler);
    orbit = camera->AddComponent<OrbitCamera>();
    orbit->target = target;
    input->MouseMove(mouse);
    engine.Step();  // the first frame: angles read, camera placed
  }

  // Moves the mouse by a pixel amount in the next frame.
  void Move(glm::vec2 by) {
    // Adds to the kept position, so several calls before one frame build up a single larger
    // movement.
    mouse += by;
    input->MouseMove(mouse);
  }
  void HoldRight() { input->MouseDown(mouse, engine::MouseButton::Right); }
  void ReleaseRight() { input->MouseUp(mouse, engine::MouseButton::Right); }
  void Scroll(float steps) { input->At(0, engine::InputEvent::Wheel(steps)); }

  engine::Transform& Pose() { return orbit->GetTransform(); }
  // Where the pose of yaw, pitch and distance puts the camera.
  glm::vec3 Expected(float yaw, float pitch, float distance) const {
    // Starts from a point straight behind the target, turns it and adds the target's position: yaw
    // 0, pitch 0 and distance 10 give (0, 1, -10). The target is taken at its starting place, so
    // this does not hold once a test moves it.
    return glm::vec3(0, 1, 0) + engine::Math::FromEuler({pitch, yaw, 0}) * glm::vec3(0, 0, -distance);
  }
};

TEST(OrbitCameraStart, PlacesTheCameraBehindTheTargetFromItsOwnAngles) {
  OrbitRig rig({30, 45, 0});
  EXPECT_NEAR(rig.orbit->Yaw(), 45.0f, 1e-3f);
  EXPECT_NEAR(rig.orbit->Pitch(), 30.0f, 1e-3f);
  ExpectNear(rig.Pose().Position(), rig.Expected(45, 30, 10));
  ExpectNear(rig.Pose().Forward(), glm::normalize(glm::vec3(0, 1, 0) - rig.Pose().Position()));
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// An angle of -10 comes back from the transform as 350. Without input it stays so; merely holding
// the button runs the limits, and 350 is cut to the highest pitch of 80.
TEST(OrbitCameraStart, UpwardTiltReadsAsThreeHundredFiftyUntilTheFirstDrag) {
  OrbitRig rig({-10, 0, 0});
  EXPECT_NEAR(rig.orbit->Pitch(), 350.0f, 1e-3f);
  rig.engine.Step();
  EXPECT_NEAR(rig.orbit->Pitch(), 350.0f, 1e-3f);
  rig.HoldRight();
  rig.engine.Step();
  EXPECT_FLOAT_EQ(rig.orbit->Pitch(), 80.0f);
}

TEST(OrbitCameraDrag, MouseTurnsTheCameraOnlyWhileTheRightButtonIsHeld) {
  OrbitRig rig;
  rig.Move({10, 0});
  rig.engine.Step();
  EXPECT_FLOAT_EQ(rig.orbit->Yaw(), 0.0f);

  rig.HoldRight();
  // The press gets a frame of its own, so the drag that follows starts with the button already
  // down.
  rig.engine.Step();
  rig.Move({4, 100});
  rig.engine.Step();
  EXPECT_NEAR(rig.orbit->Yaw(), 4 * 250 * 0.035f, 1e-3f);  // 35 degrees
  EXPECT_NEAR(rig.orbit->Pitch(), -20.0f, 1e-3f);          // 100 up: -540, kept at the lowest pitch
  ExpectNear(rig.Pose().Position(), rig.Expected(35, -20, 10));

  rig.Move({0, -10});
  // From the limit of -20, ten pixels down add 10 * 120 * 0.045 = 54 degrees and give 34. The part
  // of the earlier drag beyond the limit was dropped, or the pitch would not rise at once.
  rig.engine.Step();
  EXPECT_NEAR(rig.orbit->Pitch(), -20.0f + 54.0f, 1e-3f);  // moving down raises the pitch

  rig.ReleaseRight();
  rig.engine.Step();
  rig.Move({10, 10});
  rig.engine.Step();
  EXPECT_NEAR(rig.orbit->Yaw(), 35.0f, 1e-3f);
}

TEST(OrbitCameraDrag, PitchPastAFullTurnWrapsOnceThenClamps) {
  struct Case {
    const char* name;
    float pitch;  // what the drag adds to a pitch of 0
    float expected;
  } const cases[] = {
      {"below -360 wraps to -40 and clamps to -20", -400.0f, -20.0f},
      {"above 360 wraps to 40", 400.0f, 40.0f},
      {"inside the limits stays", 30.0f, 30.0f},
      {"above the highest pitch clamps", 100.0f, 80.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrbitRig rig;
    rig.HoldRight();
    rig.engine.Step();
    // Works back from the wanted pitch to pixels: one pixel up changes the pitch by 120 * -0.045 =
    // -5.4 degrees, so -400 degrees takes about 74 pixels up.
    rig.Move({0, c.pitch / (120.0f * -0.045f)});
    rig.engine.Step();
    EXPECT_NEAR(rig.orbit->Pitch(), c.expected, 1e-2f);
  }
}

// One wheel step is worth 200 units of distance, so 0.01 moves the camera by 2 from its start at
// 10. A whole step overshoots either limit. Each case has its own rig because the distance
// persists.
TEST(OrbitCameraScroll, WheelMovesTheCameraWithinItsDistanceLimits) {
  struct Case {
    const char* name;
    float steps;
    float expected;
  } const cases[] = {
      {"forward brings it nearer", 0.01f, 8.0f},
      {"back takes it farther", -0.01f, 12.0f},
      {"far forward stops at the nearest", 1.0f, 3.0f},
      {"far back stops at the farthest", -1.0f, 15.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrbitRig rig;
    rig.Scroll(c.steps);
    rig.engine.Step();
    EXPECT_NEAR(rig.orbit->distance, c.expected, 1e-3f);
    ExpectNear(rig.Pose().Position(), rig.Expected(0, 0, c.expected));
  }
}

TEST(OrbitCameraScroll, SetDistanceIgnoresTheLimitsUntilTheNextScroll) {
  OrbitRig rig;
  rig.orbit->SetTargetDistance(50.0f);
  // The camera is moved inside the call, with no frame needed.
  ExpectNear(rig.Pose().Position(), rig.Expected(0, 0, 50));
  rig.engine.Step();
  EXPECT_FLOAT_EQ(rig.orbit->distance, 50.0f);
  // The scroll asks for 50 + 2 = 52, which is now held to the farthest distance of 15.
  rig.Scroll(-0.01f);
  rig.engine.Step();
  EXPECT_FLOAT_EQ(rig.orbit->distance, 15.0f);
}

// The camera does not follow its target by itself: a moved target has no effect while there is no
// input and no turn under way.
TEST(OrbitCameraInput, WithoutInputTheCameraStaysPut) {
  OrbitRig rig;
  const glm::vec3 before = rig.Pose().Position();
  rig.target->GetTransform().SetPosition({5, 5, 5});
  rig.engine.Step(3);
  ExpectNear(rig.Pose().Position(), before);
}

// Drag and wheel arrive together with no target set, and neither may change the yaw or the
// position.
TEST(OrbitCameraInput, WithoutATargetInputIsIgnored) {
  OrbitRig rig;
  const glm::vec3 before = rig.Pose().Position();
  rig.orbit->target.Reset();
  rig.HoldRight();
  rig.Move({10, 10});
  rig.Scroll(0.01f);
  rig.engine.Step();
  ExpectNear(rig.Pose().Position(), before);
  EXPECT_FLOAT_EQ(rig.orbit->Yaw(), 0.0f);
}

TEST(OrbitCameraInput, DisabledCameraIgnoresInputUntilToggledBack) {
  OrbitRig rig;
  rig.orbit->ToggleEnabled();
  rig.HoldRight();
  rig.Move({10, 0});
  rig.engine.Step();
  EXPECT_FLOAT_EQ(rig.orbit->Yaw(), 0.0f);
  rig.orbit->ToggleEnabled();
  // The button is still held from before. The expected 87.5 degrees stand for these ten pixels
  // alone: movement made while the camera was disabled must not be caught up, or the yaw would
  // reach 175.
  rig.Move({10, 0});
  rig.engine.Step();
  EXPECT_NEAR(rig.orbit->Yaw(), 10 * 250 * 0.035f, 1e-3f);
}

TEST(OrbitCameraTurn, RequestedTurnTakesATenthOfTheShorterWayEachFrame) {
  OrbitRig rig({0, 10, 0});
  // Yaw comes first, then pitch. From 10 to 350 the short way is 20 degrees down through zero.
  rig.orbit->SetTargetAngels({350.0f, 30.0f});
  rig.engine.Step();
  EXPECT_NEAR(rig.orbit->Yaw(), 8.0f, 1e-3f);  // -2: a tenth of the 20 degrees the short way
  EXPECT_NEAR(rig.orbit->Pitch(), 3.0f, 1e-3f);
  ExpectNear(rig.Pose().Position(), rig.Expected(8, 3, 10));
  rig.engine.Step();
  // The second step is a tenth of what is left, 18 degrees, so the steps shrink and the turn is
  // still pending afterwards.
  EXPECT_NEAR(rig.orbit->Yaw(), 8.0f - 1.8f, 1e-3f);
  EXPECT_TRUE(rig.orbit->TargetAngels().has_value());
}

// After 60 frames 0.9 to the power of 60 of the way remains, about 0.3 of 150 degrees, so the
// pitch passes 149 although a drag would stop at 80.
TEST(OrbitCameraTurn, PitchOfATurnIgnoresTheLimits) {
  OrbitRig rig;
  rig.orbit->SetTargetAngels({0.0f, 150.0f});
  rig.engine.Step(60);
  EXPECT_GT(rig.orbit->Pitch(), 149.0f);
}

TEST(OrbitCameraTurn, MouseInputCancelsTheTurnAfterThatFramesStep) {
  OrbitRig rig;
  rig.orbit->SetTargetAngels({100.0f, 0.0f});
  rig.engine.Step();
  EXPECT_NEAR(rig.orbit->Yaw(), 10.0f, 1e-3f);

  rig.HoldRight();
  rig.Move({4, 0});
  rig.engine.Step();
  // A tenth of the remaining 90 degrees is 9. The mouse movement of this frame would have added
  // 35, but it only ends the turn; the next movement steers again.
  EXPECT_NEAR(rig.orbit->Yaw(), 19.0f, 1e-3f);  // the turn's step, not the mouse
  EXPECT_FALSE(rig.orbit->TargetAngels().has_value());

  rig.Move({4, 0});
  rig.engine.Step();
  EXPECT_NEAR(rig.orbit->Yaw(), 19.0f + 35.0f, 1e-3f);
}

TEST(OrbitCameraInstance, SecondOrbitCameraDestroysItsOwnObject) {
  OrbitRig rig;
  EXPECT_EQ(OrbitCamera::Instance(), rig.orbit);
  engine::SceneObject* second = rig.engine.Create("Second Orbit");
  // The second object is destroyed during the test, so a reference that can tell is kept instead
  // of relying on the raw pointer.
  engine::Ref<engine::SceneObject> secondRef(second);
  second->AddComponent<OrbitCamera>();
  rig.engine.Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(OrbitCamera::Instance(), rig.orbit);
}

}  // namespace
