/*
 * Steps a scene with one real camera and several virtual ones, and checks which virtual camera the
 * brain picks and what pose the real camera gets. A change of priority or activation takes effect
 * when the brain next updates, in a step or through UpdateNow, so tests change the candidates
 * first and then update. If a camera was already live, the change starts a blend unless the blend
 * time is zero. Expected blend poses count on steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include "VcamScene.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraBrainRunner.h"

namespace {

using vcam_test::ExpectNear;
using vcam_test::VcamScene;

// The start pose is the origin, so a blend from kA to kB that is a share t of the way shows simply
// kB * t.
constexpr glm::vec3 kA{0, 0, 0};
constexpr glm::vec3 kB{10, 0, 0};

TEST(CameraBrainLive, HighestPriorityCandidateIsShown) {
  VcamScene s;
  s.AddCamera("Low", kA, 5);
  engine::VirtualCamera* high = s.AddCamera("High", kB, 20);
  s.AddCamera("Later", {5, 5, 5}, 10);
  // All three cameras exist before this first update, so the winner is shown directly, although
  // the scene's default blend lasts a second.
  s.engine.Step();
  EXPECT_EQ(s.brain->LiveCamera(), high);
  ExpectNear(s.Shown(), kB);
}

TEST(CameraBrainLive, EqualPrioritiesGoToTheMostRecentlyActivated) {
  VcamScene s(0.0f);
  engine::VirtualCamera* a = s.AddCamera("A", kA);
  engine::VirtualCamera* b = s.AddCamera("B", kB);
  s.engine.Step();
  EXPECT_EQ(s.brain->LiveCamera(), b);

  // Switching off and on between two steps is enough to make A the most recently activated,
  // although B was created later.
  a->Owner().SetActive(false);
  a->Owner().SetActive(true);
  s.engine.Step();
  EXPECT_EQ(s.brain->LiveCamera(), a);
  ExpectNear(s.Shown(), kA);

  a->Owner().SetActive(false);
  s.engine.Step();
  EXPECT_EQ(s.brain->LiveCamera(), b);  // the other candidate takes over
}

TEST(CameraBrainLive, WithoutCandidatesTheRealCameraStaysWhereItIs) {
  VcamScene s(0.0f);
  engine::VirtualCamera* a = s.AddCamera("A", kB);
  s.engine.Step();
  a->Owner().SetActive(false);
  s.engine.Step();
  // Having no live camera does not reset the real one: it keeps the last pose it was given.
  EXPECT_EQ(s.brain->LiveCamera(), nullptr);
  ExpectNear(s.Shown(), kB);
}

TEST(CameraBrainLive, FirstCameraIsShownWithoutABlend) {
  VcamScene s(2.0f);
  s.AddCamera("A", kB, 10, 40.0f);
  s.engine.Step();
  EXPECT_FALSE(s.brain->IsBlending());
  ExpectNear(s.Shown(), kB);
  EXPECT_FLOAT_EQ(s.camera->fieldOfView, 40.0f);
}

// The brain runs after every OnLateUpdate: a target moved there is followed in the same frame, even
// when the mover was enabled after the brain.
class LateMover : public engine::Component {
  M3D_TYPE(LateMover, engine::Component)

 public:
  glm::vec3 to{0.0f};

 protected:
  void OnLateUpdate() override { GetTransform().SetPosition(to); }
};

TEST(CameraBrainFrame, TargetsMovedInLateUpdateAreSeenInTheSameFrame) {
  VcamScene s;
  engine::VirtualCamera* cam = s.AddCamera("Follower", kA);
  engine::SceneObject* target = s.engine.Create("Target");
  cam->follow = target;
  cam->followOffset = {0, 2, -5};
  // Gets the brain running before the mover is added, so the order of enabling works against the
  // test.
  s.engine.Step();
  auto* mover = target->AddComponent<LateMover>();
  mover->to = {3, 0, 7};
  s.engine.Step(2);
  // The target's (3, 0, 7) plus the offset (0, 2, -5). A brain that ran before the late update
  // would be a frame behind the mover.
  ExpectNear(s.Shown(), glm::vec3(3, 2, 2));
}

TEST(CameraBrainBlend, ReachesTheNewCameraAfterItsBlendTimeThroughEasedPoses) {
  VcamScene s(1.0f, engine::Ease::InOutSine);
  engine::VirtualCamera* a = s.AddCamera("A", kA, 10, 40.0f);
  s.engine.Step();
  s.AddCamera("B", kB, 20, 80.0f);

  // The frame of the change counts: after n frames of 1/60 s the blend is n/60 of the way in time.
  struct Case {
    const char* name;
    int frames;  // frames since the change, in total
  } const cases[] = {{"first frame", 1}, {"a quarter", 15}, {"half way", 30}, {"near the end", 59}};
  int stepped = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases count from the change, not from each other, so only the difference is stepped: 1,
    // 14, 15 and 29 frames. They must stay in rising order.
    s.engine.Step(c.frames - stepped);
    stepped = c.frames;
    const float eased = engine::Evaluate(engine::Ease::InOutSine, c.frames / 60.0f);
    ASSERT_TRUE(s.brain->IsBlending());
    ExpectNear(s.Shown(), kB * eased, 1e-3f);
    EXPECT_NEAR(s.camera->fieldOfView, 40.0f + 40.0f * eased, 1e-3f);
  }
  // The 60th frame completes the one-second blend, so the pose and field of view must be B's
  // exactly and the blend gone.
  s.engine.Step();
  EXPECT_FALSE(s.brain->IsBlending());
  ExpectNear(s.Shown(), kB);
  EXPECT_FLOAT_EQ(s.camera->fieldOfView, 80.0f);
  EXPECT_NE(s.brain->LiveCamera(), a);
}

TEST(CameraBrainBlend, ChangeDuringABlendStartsFromThePoseShown) {
  VcamScene s(1.0f, engine::Ease::Linear);
  engine::VirtualCamera* a = s.AddCamera("A", kA);
  s.engine.Step();
  engine::VirtualCamera* b = s.AddCamera("B", kB);
  s.engine.Step(30);
  const glm::vec3 halfWay = s.Shown();
  ExpectNear(halfWay, kB * 0.5f, 1e-3f);

  a->Owner().SetActive(false);
  a->Owner().SetActive(true);  // back to A, the most recent now
  s.engine.Step();
  ASSERT_TRUE(s.brain->IsBlending());
  ExpectNear(s.brain->ActiveBlend()->from.position, halfWay, 1e-4f);
  // The new blend starts at (5, 0, 0), and its first frame already moves 1/60 of the way back to
  // the origin, to about 4.917.
  ExpectNear(s.Shown(), halfWay * (1.0f - 1.0f / 60.0f), 1e-3f);
  EXPECT_EQ(s.brain->LiveCamera(), a);
  (void)b;
}

TEST(CameraBrainBlend, ZeroBlendTimeSwitchesAtOnce) {
  VcamScene s(0.0f);
  s.AddCamera("A", kA);
  s.engine.Step();
  s.AddCamera("B", kB);
  s.engine.Step();
  EXPECT_FALSE(s.brain->IsBlending());
  ExpectNear(s.Shown(), kB);
}

TEST(CameraBrainManual, UpdateNowPicksTheNewCameraAndEndingTheBlendShowsItAtOnce) {
  VcamScene s(1.0f);
  s.AddCamera("A", kA);
  s.engine.Step();
  engine::VirtualCamera* b = s.AddCamera("B", kB);

  s.brain->UpdateNow();
  EXPECT_EQ(s.brain->LiveCamera(), b);
  ASSERT_TRUE(s.brain->IsBlending());
  ExpectNear(s.Shown(), kA);  // no time passes in a manual update

  // Clearing the blend also places the real camera at once: the next check sees kB without another
  // step or update.
  s.brain->SetActiveBlend(std::nullopt);
  EXPECT_FALSE(s.brain->IsBlending());
  ExpectNear(s.Shown(), kB);
  s.engine.Step();
  ExpectNear(s.Shown(), kB);
}

TEST(CameraBrainTarget, CameraFindsTheBrainOfItsWorld) {
  VcamScene s;
  engine::VirtualCamera* a = s.AddCamera("A", kA);
  EXPECT_EQ(a->FindTargetBrain(), s.brain);
  s.brain->SetEnabled(false);
  // A disabled brain does not count as a target, so callers must be ready for null.
  EXPECT_EQ(a->FindTargetBrain(), nullptr);
}

TEST(CameraBrainRunnerOrder, TheCameraIsPlacedBeforeItIsDrawnWhicheverServiceCameFirst) {
  VcamScene s;
  s.engine.GetWorld().Service<engine::Renderer>();  // the renderer first, as the application makes it
  engine::VirtualCamera* a = s.AddCamera("A", {0, 5, -5});
  s.engine.Step();
  glm::vec3 drawnFrom{0.0f};
  // Records the pose in the render stage itself. Reading it after the step could not tell a camera
  // placed before drawing from one placed after it. The hook refers to locals of this test, so the
  // world must not step once they are gone.
  s.engine.GetWorld().AddStageHook(engine::FrameStage::Render, [&] { drawnFrom = s.Shown(); });
  a->GetTransform().SetPosition({3, 5, -5});
  s.engine.Step();
  ExpectNear(drawnFrom, {3, 5, -5}, 1e-4f);
}

}  // namespace
