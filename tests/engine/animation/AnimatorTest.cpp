// The animator: clips posing a hierarchy, parameters driving transitions, fades, loading from data.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Animator;
using engine::AnimatorController;
using engine::Curve;

// A clip moving the child "Finger" along x from `from` to `to` over one second.
std::shared_ptr<AnimationClip> Slide(float from, float to, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->loop = loop;
  AnimationTrack track;
  track.path = "Finger";
  track.x = Curve::Linear(0.0f, from, 1.0f, to);
  clip->tracks.push_back(track);
  return clip;
}

// A hand with a bool "Pressed": Up (finger at 0) <-> Down (finger sliding to 1).
std::shared_ptr<AnimatorController> Hand(float fade) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Pressed", engine::AnimatorParameterKind::Bool, 0.0f},
                            {"Wave", engine::AnimatorParameterKind::Trigger, 0.0f}};
  controller->states = {{"Up", Slide(0.0f, 0.0f, false), 1.0f}, {"Down", Slide(0.0f, 1.0f, false), 1.0f},
                        {"Waving", Slide(0.0f, 2.0f, true), 2.0f}};
  controller->transitions = {{"Up", "Down", "Pressed", engine::AnimatorCondition::True, 0.0f, fade},
                             {"Down", "Up", "Pressed", engine::AnimatorCondition::False, 0.0f, 0.0f},
                             {"", "Waving", "Wave", engine::AnimatorCondition::True, 0.0f, 0.0f}};
  return controller;
}

class Animating : public ::testing::Test {
 protected:
  explicit Animating(float fade = 0.0f) {
    hand = engine.Create("Hand");
    finger = engine.Create("Finger", hand);
    animator = hand->AddComponent<Animator>();
    animator->controller = Hand(fade);
    engine.Step();
  }
  float FingerX() const { return finger->GetTransform().LocalPosition().x; }

  engine::TestEngine engine;
  engine::SceneObject* hand = nullptr;
  engine::SceneObject* finger = nullptr;
  Animator* animator = nullptr;
};

TEST_F(Animating, ABoolParameterSwitchesStatesAndTheClipPosesTheNamedChild) {
  EXPECT_EQ(animator->CurrentState(), "Up");
  animator->SetBool("Pressed", true);
  engine.Step(30);  // half a second at 60 frames per second
  EXPECT_EQ(animator->CurrentState(), "Down");
  EXPECT_NEAR(FingerX(), 0.5f, 0.02f);
  engine.Step(60);
  EXPECT_FLOAT_EQ(FingerX(), 1.0f);  // a clip that does not loop holds its last pose
  animator->SetBool("Pressed", false);
  engine.Step();
  EXPECT_EQ(animator->CurrentState(), "Up");
  EXPECT_FLOAT_EQ(FingerX(), 0.0f);
}

TEST_F(Animating, ATriggerIsUsedOnceAndALoopingClipWraps) {
  animator->SetTrigger("Wave");
  engine.Step();
  EXPECT_EQ(animator->CurrentState(), "Waving");
  EXPECT_FALSE(animator->GetBool("Wave"));  // the transition used it up
  engine.Step(44);                          // 0.75 s at twice the speed: 1.5 loops
  EXPECT_NEAR(FingerX(), 1.0f, 0.05f);
}

TEST_F(Animating, AnUnknownParameterOrStateWarnsAndChangesNothing) {
  animator->SetBool("Pointing", true);
  animator->Play("Sleeping");
  EXPECT_EQ(animator->CurrentState(), "Up");
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Warning, "Animator::SetBool(): no parameter named \"Pointing\""));
  EXPECT_TRUE(engine.Log().Contains(engine::LogLevel::Warning, "Animator::Play(): no state named \"Sleeping\""));
}

class AnimatingWithFade : public Animating {
 protected:
  AnimatingWithFade() : Animating(0.5f) {}
};

TEST_F(AnimatingWithFade, AFadeMovesFromThePreviousPoseTowardsTheNewState) {
  animator->SetBool("Pressed", true);
  engine.Step(15);  // a quarter second: halfway through the fade, the new clip at 0.25
  EXPECT_GT(FingerX(), 0.0f);
  EXPECT_LT(FingerX(), 0.25f);
  engine.Step(45);  // fade over: the new clip alone
  EXPECT_NEAR(FingerX(), 1.0f, 0.02f);
}

TEST(AnimatorLoading, AControllerAndItsClipsLoadFromDataFiles) {
  engine::TempFolder files;
  files.Write("animations/press.json", R"({"type": "AnimationClip", "tracks": [
      {"path": "", "property": "scale", "x": [[0, 1], [1, 0.5]], "y": [[0, 1], [1, 0.5]]}]})");
  files.Write("animations/hand.json", R"({"type": "AnimatorController", "defaultState": "Pressed",
      "parameters": [{"name": "Pressed", "kind": "bool"}],
      "states": [{"name": "Idle"}, {"name": "Pressed", "clip": "animations/press.json"}]})");
  engine::TestEngine engine(files.Root());
  engine::RegisterAnimationTypes();
  auto roots = engine.LoadSceneJson(
      R"({"objects": [{"name": "Hand", "components": [{"type": "Animator", "controller": "animations/hand.json"}]}]})");
  engine.Step(61);
  EXPECT_TRUE(engine.Errors().empty());
  EXPECT_EQ(roots.at(0)->GetComponent<Animator>()->CurrentState(), "Pressed");
  EXPECT_FLOAT_EQ(roots[0]->GetTransform().LocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(roots[0]->GetTransform().LocalScale().z, 1.0f);  // no curve: left alone
}

}  // namespace
