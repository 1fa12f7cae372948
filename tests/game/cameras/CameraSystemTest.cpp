/*
 * Checks how a camera system switches between virtual cameras by activating and deactivating their
 * objects, while a brain on the real camera follows whichever one is live. Each test builds its
 * own rig, asks for a camera by name or by pointer, and then reads the active states at once and
 * the shown position after a frame. A blend takes time and leaves an unlisted target untouched,
 * while a cut takes effect within the call and activates its target even if it is not listed.
 * Missing names, null cameras and destroyed entries must leave the rest working.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/cameras/CameraSystem.h"
#include "game/cameras/CameraTypes.h"

namespace {

// A real camera with a brain and a camera system over three listed cameras, "Near", "Far" and
// "Top"; "Near" starts live.
struct CameraRig {
  // Declared first and therefore destroyed last, after the other members, which only point at
  // things the engine owns.
  engine::TestEngine engine;
  engine::SceneObject* real = nullptr;
  engine::CameraBrain* brain = nullptr;
  CameraSystem* system = nullptr;
  std::vector<engine::VirtualCamera*> listed;

  // Without a brain the pointer stays null, so tests that pass false must not touch it.
  explicit CameraRig(bool withBrain = true) {
    RegisterCameraTypes();
    real = engine.Create("Main Camera");
    real->AddComponent<engine::Camera>()->main = true;
    if (withBrain) {
      brain = real->AddComponent<engine::CameraBrain>();
      // With a blend of one second, a single frame lands clearly between two cameras and
      // StepSeconds(1.0) finishes the move.
      brain->defaultBlendTime = 1.0f;
    }
    system = engine.Create("Cameras")->AddComponent<CameraSystem>();
    // Adding a camera also enters it in the system's list, so the system has to exist by now. A
    // braced list is evaluated from left to right, which fixes the list order as Near, Far, Top.
    listed = {Add("Near", {0, 0, 0}), Add("Far", {10, 0, 0}), Add("Top", {0, 10, 0})};
    listed[1]->Owner().SetActive(false);
    listed[2]->Owner().SetActive(false);
    // This frame lets the brain take "Near" as live, so later switches start from a settled view.
    engine.Step();
  }

  // With list set to false the system does not know the camera. A camera added here starts active,
  // and if it came after the constructor it is missing from the rig's own listed vector.
  engine::VirtualCamera* Add(const std::string& name, glm::vec3 position, bool list = true) {
    engine::SceneObject* object = engine.Create(name);
    object->GetTransform().SetPosition(position);
    auto* camera = object->AddComponent<engine::VirtualCamera>();
    if (list) system->cameras.emplace_back(camera);
    return camera;
  }

  // Reports Near, Far and Top in that order. It goes through raw pointers, so it must not be
  // called once one of those cameras is destroyed.
  std::vector<bool> ActiveStates() const {
    std::vector<bool> states;
    for (engine::VirtualCamera* c : listed) states.push_back(c->Owner().ActiveSelf());
    return states;
  }

  glm::vec3 Shown() const { return real->GetTransform().Position(); }
  std::vector<std::string> Warnings() { return engine.Log().Texts(engine::LogLevel::Warning); }
};

TEST(CameraSystemLookup, FindsTheFirstListedCameraWithExactlyThatName) {
  CameraRig rig;
  // The second "Far" goes to the end of the list, behind the one the lookup must return.
  engine::VirtualCamera* second = rig.Add("Far", {0, 0, 50});
  struct Case {
    const char* name;
    std::string query;
    engine::VirtualCamera* expected;
  } const cases[] = {
      {"a unique name", "Near", rig.listed[0]},
      {"a shared name gives the first in list order", "Far", rig.listed[1]},
      {"an inactive camera is found too", "Top", rig.listed[2]},
      {"names compare case-sensitively", "near", nullptr},
      {"no partial match", "Ne", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rig.system->GetCamera(c.query), c.expected);
  }
  EXPECT_NE(rig.system->GetCamera("Far"), second);
}

TEST(CameraSystemLookup, MissingNameLogsTheWarningAndChangesNothing) {
  CameraRig rig;
  const std::vector<bool> before = rig.ActiveStates();
  rig.engine.Log().Clear();
  rig.system->BlendTo(std::string("Side"));
  rig.system->CutTo(std::string("Side"));
  EXPECT_EQ(rig.system->GetCamera("Side"), nullptr);
  // The blend, the cut and the plain lookup each warn once, which makes three equal lines.
  EXPECT_EQ(rig.Warnings(), std::vector<std::string>(3, "No camera with the name Side"));
  EXPECT_EQ(rig.ActiveStates(), before);
  EXPECT_TRUE(rig.engine.Errors().empty());
}

TEST(CameraSystemLookup, EmptyListMissesEveryName) {
  CameraRig rig;
  rig.system->cameras.clear();
  rig.engine.Log().Clear();
  EXPECT_EQ(rig.system->GetCamera("Near"), nullptr);
  EXPECT_EQ(rig.Warnings(), std::vector<std::string>{"No camera with the name Near"});
}

TEST(CameraSystemBlend, ActivatesOnlyTheTargetAndTheBrainBlendsThere) {
  CameraRig rig;
  rig.system->BlendTo(std::string("Far"));
  EXPECT_EQ(rig.ActiveStates(), (std::vector<bool>{false, true, false}));
  // The blend is one frame old: the target already counts as live although the picture is still
  // between x = 0 and x = 10.
  rig.engine.Step();
  EXPECT_TRUE(rig.brain->IsBlending());
  EXPECT_EQ(rig.brain->LiveCamera(), rig.listed[1]);
  EXPECT_GT(rig.Shown().x, 0.0f);
  EXPECT_LT(rig.Shown().x, 10.0f);
  rig.engine.StepSeconds(1.0);
  EXPECT_FALSE(rig.brain->IsBlending());
  EXPECT_NEAR(rig.Shown().x, 10.0f, 1e-4f);
}

// A null pointer, unlike an unknown name, leaves no line in the log at all.
TEST(CameraSystemBlend, NoCameraChangesNothingSilently) {
  CameraRig rig;
  const std::vector<bool> before = rig.ActiveStates();
  rig.engine.Log().Clear();
  rig.system->BlendTo(static_cast<engine::VirtualCamera*>(nullptr));
  EXPECT_EQ(rig.ActiveStates(), before);
  EXPECT_TRUE(rig.engine.Log().Lines().empty());
}

// The second "Far" was active when it was added. The blend picks one camera and turns off the rest
// of the list, including those with the same name.
TEST(CameraSystemBlend, SharedNameKeepsTheSecondCameraOff) {
  CameraRig rig;
  engine::VirtualCamera* second = rig.Add("Far", {0, 0, 50});
  rig.system->BlendTo(std::string("Far"));
  EXPECT_TRUE(rig.listed[1]->Owner().ActiveSelf());
  EXPECT_FALSE(second->Owner().ActiveSelf());
}

// Blending only switches cameras in the list. With an inactive target from outside it, no camera
// is left active.
TEST(CameraSystemBlend, UnlistedCameraDeactivatesTheListAndIsLeftAsItWas) {
  CameraRig rig;
  engine::VirtualCamera* outsider = rig.Add("Outsider", {5, 5, 5}, /*list=*/false);
  outsider->Owner().SetActive(false);
  rig.system->BlendTo(outsider);
  EXPECT_EQ(rig.ActiveStates(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(outsider->Owner().ActiveSelf());
}

// Sets up everything a cut has to override: damping on all three cameras, an earlier state for
// "Top" to damp from, and a blend to "Far" that is 10 frames into its second.
TEST(CameraSystemCut, SwitchesAtOnceWithNoBlendAndNoDamping) {
  CameraRig rig;
  for (engine::VirtualCamera* c : rig.listed) c->damping = 2.0f;
  rig.system->CutTo(std::string("Top"));  // Top gets a state to damp from
  rig.engine.Step(2);
  rig.system->BlendTo(std::string("Far"));
  rig.engine.Step(10);  // a blend under way
  ASSERT_TRUE(rig.brain->IsBlending());

  rig.listed[2]->GetTransform().SetPosition({0, 20, 0});  // moved while off: damping would lag
  rig.system->CutTo(std::string("Top"));
  EXPECT_EQ(rig.ActiveStates(), (std::vector<bool>{false, false, true}));
  // Checked before the next frame: the cut itself ends the blend and makes "Top" live.
  EXPECT_FALSE(rig.brain->IsBlending());
  EXPECT_EQ(rig.brain->LiveCamera(), rig.listed[2]);
  // With its previous state marked invalid, the camera has nothing to damp from, so the next frame
  // shows y = 20 instead of lagging behind from y = 10.
  EXPECT_FALSE(rig.listed[2]->PreviousStateIsValid());
  rig.engine.Step();
  EXPECT_FALSE(rig.brain->IsBlending());
  EXPECT_NEAR(rig.Shown().y, 20.0f, 1e-4f);
}

TEST(CameraSystemCut, CutToTheLiveCameraStillTogglesItAndEndsABlend) {
  CameraRig rig;
  rig.system->BlendTo(std::string("Far"));
  rig.engine.Step(5);
  // The order rises when a camera is activated, so a higher value proves the object was switched
  // off and on again, though it was already the active one.
  const std::uint64_t before = rig.listed[1]->ActivationOrder();
  rig.system->CutTo(rig.listed[1]);
  EXPECT_GT(rig.listed[1]->ActivationOrder(), before);
  EXPECT_FALSE(rig.brain->IsBlending());
  rig.engine.Step();
  EXPECT_NEAR(rig.Shown().x, 10.0f, 1e-4f);
}

TEST(CameraSystemCut, CutWinsOverAnEqualPriorityCameraOutsideTheList) {
  CameraRig rig;
  engine::VirtualCamera* outsider = rig.Add("Outsider", {5, 5, 5}, /*list=*/false);
  rig.engine.Step();
  // The newcomer was activated last and wins at equal priority. The cut must then make "Near" the
  // most recent one, as the outsider stays active.
  ASSERT_EQ(rig.brain->LiveCamera(), outsider);
  rig.system->CutTo(std::string("Near"));
  rig.engine.Step();
  EXPECT_EQ(rig.brain->LiveCamera(), rig.listed[0]);
  EXPECT_NEAR(rig.Shown().x, 0.0f, 1e-4f);
}

// The counterpart to the blend with an unlisted camera: the list is turned off here too, but the
// target is switched on.
TEST(CameraSystemCut, UnlistedCameraEndsUpActiveAlone) {
  CameraRig rig;
  engine::VirtualCamera* outsider = rig.Add("Outsider", {5, 5, 5}, /*list=*/false);
  outsider->Owner().SetActive(false);
  rig.system->CutTo(outsider);
  EXPECT_EQ(rig.ActiveStates(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(outsider->Owner().ActiveSelf());
}

// The brain is optional: the active states and the damping reset do not depend on it.
TEST(CameraSystemCut, WithoutABrainTheSwitchAndInvalidationStillHappen) {
  CameraRig rig(/*withBrain=*/false);
  rig.system->CutTo(std::string("Top"));
  EXPECT_EQ(rig.ActiveStates(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(rig.listed[2]->PreviousStateIsValid());
  EXPECT_TRUE(rig.engine.Errors().empty());
}

// A cut without a camera reports an error, where a blend stays silent; both leave the active
// states alone.
TEST(CameraSystemCut, NullCameraIsRefusedWithAnError) {
  CameraRig rig;
  const std::vector<bool> before = rig.ActiveStates();
  rig.system->CutTo(static_cast<engine::VirtualCamera*>(nullptr));
  EXPECT_EQ(rig.ActiveStates(), before);
  EXPECT_EQ(rig.engine.Errors(), std::vector<std::string>{"CameraSystem::CutTo(): no camera to cut to"});
}

TEST(CameraSystemList, DestroyedEntriesAreSkipped) {
  CameraRig rig;
  // The frame after this lets the destruction take place. The system's list keeps its entry, which
  // the blend then has to pass over.
  rig.listed[0]->Owner().Destroy();
  rig.engine.Step();
  rig.system->BlendTo(std::string("Far"));
  EXPECT_TRUE(rig.listed[1]->Owner().ActiveSelf());
  EXPECT_TRUE(rig.engine.Errors().empty());
}

}  // namespace
