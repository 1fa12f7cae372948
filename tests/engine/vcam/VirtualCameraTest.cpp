/*
 * Places one virtual camera and reads its resulting pose through the real camera after a step.
 * With no second candidate there is no blend, so the pose shown is the virtual camera's own state.
 * That state comes from its targets, or from its transform when it has none, and damping then
 * draws it from the previous state towards that goal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VcamScene.h"
#include "engine/core/Math.h"
#include "engine/vcam/VirtualCamera.h"

namespace {

using vcam_test::ExpectNear;
using vcam_test::VcamScene;

TEST(VirtualCameraState, FollowsWithOffsetAndLooksAtItsTarget) {
  VcamScene s;
  engine::VirtualCamera* cam = s.AddCamera("Cam", {0, 0, 0});
  engine::SceneObject* follow = s.engine.Create("Follow");
  engine::SceneObject* look = s.engine.Create("Look");
  follow->GetTransform().SetPosition({1, 0, 0});
  look->GetTransform().SetPosition({1, 3, 4});
  cam->follow = follow;
  cam->followOffset = {0, 3, 0};
  cam->lookAt = look;
  s.engine.Step();
  ExpectNear(s.Shown(), {1, 3, 0});
  // The camera stands at (1, 3, 0) and the target at (1, 3, 4), so the view is straight along +z.
  ExpectNear(s.real->GetTransform().Forward(), {0, 0, 1});
}

TEST(VirtualCameraState, WithoutTargetsItUsesItsOwnTransform) {
  VcamScene s;
  engine::VirtualCamera* cam = s.AddCamera("Cam", {2, 2, 2});
  // A quarter turn about y takes the forward axis from +z to +x.
  cam->GetTransform().SetRotation(engine::Math::FromEuler({0, 90, 0}));
  engine::SceneObject* follow = s.engine.Create("Follow");
  cam->follow = follow;
  follow->Destroy();  // a destroyed target reads as none
  s.engine.Step(2);
  ExpectNear(s.Shown(), {2, 2, 2});
  ExpectNear(s.real->GetTransform().Forward(), {1, 0, 0});
}

TEST(VirtualCameraDamping, LagsBehindUntilThePreviousStateIsInvalidated) {
  VcamScene s;
  engine::VirtualCamera* cam = s.AddCamera("Cam", {0, 0, 0});
  cam->damping = 0.5f;
  s.engine.Step();
  ExpectNear(s.Shown(), {0, 0, 0});  // a first update lands on the goal

  cam->GetTransform().SetPosition({6, 0, 0});
  s.engine.Step();
  // The share of the distance covered in one frame, 1 - exp(-dt / damping), is about 0.033 here,
  // so the camera moves roughly 0.2 of the 6 units.
  const float share = 1.0f - std::exp(-(1.0f / 60.0f) / 0.5f);
  ExpectNear(s.Shown(), {6 * share, 0, 0});

  // Without a valid previous state the next update skips damping and lands on the goal, which also
  // makes the state valid again.
  cam->SetPreviousStateIsValid(false);
  EXPECT_FALSE(cam->PreviousStateIsValid());
  s.engine.Step();
  ExpectNear(s.Shown(), {6, 0, 0});
  EXPECT_TRUE(cam->PreviousStateIsValid());
}

}  // namespace
