// The camera work of the game scene: a move into each level, a move to the finished item at the
// end, and shakes on merges and finished items, none of it with the player's reduced motion.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "base/bus/CentralBus.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/events/GameEvents.h"
#include "game/registry/GameTypes.h"
#include "game/save/SaveGameManager.h"
#include "tests/game/panels/PlayThrough.h"

namespace {

// Runs the real game scene against a temporary data folder, so the settings a test stores stay out
// of the player's own data. The startup hooks and the type registration come first, before a test
// loads the scene.
class CameraWork : public ::testing::Test {
 protected:
  CameraWork() {
    engine::RunStartupHooks();
    RegisterGameTypes();
    engine::Screen::SetSize(540, 960);
    engine::Platform::SetDataFolder(folder.Root());
  }
  // The data folder is global to the platform, so it is reset for whatever test runs next. This
  // body runs before the members are destroyed, while the temporary folder still exists.
  ~CameraWork() override { engine::Platform::SetDataFolder({}); }

  /// Loads the game scene with the player's reduced motion as given; no frame has run.
  void Boot(bool reducedMotion) {
    // A failed ASSERT in a helper leaves only the helper: the test that called it goes on.
    ASSERT_TRUE(engine.LoadScene("Main"));
    // The settings are read, changed in one field and set again, which keeps the other values. It
    // happens before the first frame, so the move into the level already finds the player's
    // choice.
    PlayerSettings settings = SaveGameManager::Instance()->Settings();
    settings.reducedMotion = reducedMotion;
    SaveGameManager::Instance()->SetSettings(settings);
  }
  engine::SceneObject& Vcam(const char* name) { return *engine.GetWorld().FindObject(name); }
  glm::vec3 Eye() { return engine::Camera::Main()->GetTransform().Position(); }

  engine::TempFolder folder;
  engine::TestEngine engine;
};

// Follows one level from start to end: the blend from the intro view to "Play", the play-through
// itself, and the blend to "Finish".
TEST_F(CameraWork, TheCameraMovesIntoTheLevelAndOnToTheFinishedItemAtTheEnd) {
  Boot(false);
  engine.Step(2);
  engine::CameraBrain* brain = engine::Camera::Main()->Owner().GetComponent<engine::CameraBrain>();
  ASSERT_NE(brain, nullptr) << "the level's camera is shown through a brain";
  ASSERT_NE(brain->LiveCamera(), nullptr);
  EXPECT_EQ(brain->LiveCamera()->Owner().Name(), "Play");
  EXPECT_TRUE(brain->IsBlending());
  const glm::vec3 play = Vcam("Play").GetTransform().Position();
  // Two frames in, the blend has barely begun, so the shown camera must still be well away from
  // its goal.
  EXPECT_GT(glm::distance(Eye(), play), 2.0f) << "it starts from the intro view";
  engine.StepSeconds(1.5);
  EXPECT_LT(glm::distance(Eye(), play), 0.01f) << "and ends on the level's own view";

  // Holds references rather than raw pointers, because an item may be destroyed after its event; a
  // reference can be tested for that later.
  std::vector<engine::Ref<AItem>> finished;
  // A local struct cannot use the test's local variables directly, so each listener carries a
  // pointer to the one it fills.
  struct Finished {
    std::vector<engine::Ref<AItem>>* items;
    void On(ItemCompleteEvent& e) { items->emplace_back(e.item); }
  } listener{&finished};
  // The subscription calls back into the listener on this stack frame, so the listener has to
  // outlive it. Both subscriptions are cancelled once the level is over.
  engine::Subscription heard1 = Tovik::Base::CentralBus::Subscribe<ItemCompleteEvent>({&listener, &Finished::On}, 0);
  bool done = false;
  struct Done {
    bool* done;
    void On(LevelDoneEvent&) { *done = true; }
  } doneListener{&done};
  engine::Subscription heard2 = Tovik::Base::CentralBus::Subscribe<LevelDoneEvent>({&doneListener, &Done::On}, 0);
  // Plays until the callback reports that the level is done, which the second listener sets from
  // inside the event.
  paneltest::PlayToTheEnd(engine, paneltest::LevelInPlay, [&] { return done; });
  ASSERT_TRUE(done);
  engine.StepSeconds(1.5);
  heard1.Cancel();
  heard2.Cancel();
  EXPECT_EQ(brain->LiveCamera()->Owner().Name(), "Finish");
  EXPECT_LT(glm::distance(Eye(), Vcam("Finish").GetTransform().Position()), 0.01f);
  ASSERT_FALSE(finished.empty());
  ASSERT_TRUE(finished.back());
  const glm::vec3 shown =
      engine::Camera::Main()->WorldToScreenPoint(finished.back()->GetTransform().Position());
  // The last finished item is the one in view. Screen y grows upwards, so on this screen of 960 it
  // must stand between 528 and 864 pixels.
  EXPECT_GT(shown.y, 0.55f * 960.0f) << "the finished item stands in the upper part, above the panel";
  EXPECT_LT(shown.y, 0.9f * 960.0f);
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

// By 1.6 s the move into the level is over, so the position taken next is the settled play view
// and the later difference comes from the new framing.
TEST_F(CameraWork, ANewScreenShapeGetsTheLevelsOwnFramingBackInThePlayView) {
  Boot(false);
  engine.StepSeconds(1.6);
  const glm::vec3 before = Eye();
  engine::Screen::SetSize(540, 1170);  // a taller phone, or a turned one
  engine.Step(3);
  const glm::vec3 play = Vcam("Play").GetTransform().Position();
  EXPECT_GT(glm::distance(play, before), 0.05f) << "the level framed its camera anew";
  EXPECT_LT(glm::distance(Eye(), play), 0.01f) << "and the camera shows that view";
  // The brain must still be running after the reframing, or the camera would stop following its
  // virtual cameras.
  EXPECT_TRUE(engine::Camera::Main()->Owner().GetComponent<engine::CameraBrain>()->Enabled());
  engine::Screen::SetSize(540, 960);
}

/// Raises a merge and then a finished item, and gives the largest camera offset from the level's
/// view within 0.3 s of each.
std::vector<float> ShakesAfterAMergeAndAFinishedItem(engine::TestEngine& engine, engine::SceneObject& play) {
  // The first entry belongs to the merge, the second to the finished item.
  std::vector<float> largest;
  for (int event = 0; event < 2; ++event) {
    if (event == 0) {
      Tovik::Base::CentralBus::Raise(MergeEvent{});
    } else {
      Tovik::Base::CentralBus::Raise(ItemCompleteEvent{});
    }
    float most = 0.0f;
    // At 60 frames a second, 18 frames are 0.3 s. The maximum over them is kept because a shake
    // swings back and forth, and a single frame could catch it near zero.
    for (int frame = 0; frame < 18; ++frame) {
      engine.Step(1);
      most = std::max(most, glm::distance(engine::Camera::Main()->GetTransform().Position(),
                                          play.GetTransform().Position()));
    }
    largest.push_back(most);
    // Lets the first shake die away, so it does not add to what is measured for the second event.
    engine.StepSeconds(1.0);
  }
  return largest;
}

TEST_F(CameraWork, AMergeShakesTheCameraALittleAndAFinishedItemMore) {
  Boot(false);
  engine.StepSeconds(1.6);
  const std::vector<float> shakes = ShakesAfterAMergeAndAFinishedItem(engine, Vcam("Play"));
  EXPECT_GT(shakes[0], 0.01f);
  // The comparison is relative, so both shakes can be tuned as long as a finished item's stays
  // more than twice as strong.
  EXPECT_GT(shakes[1], 2.0f * shakes[0]);
}

// Uses the same measurement as the test above, but the largest offset must stay practically zero.
// After two frames the camera must already be at the play view, where the normal start is still
// more than 2 units away.
TEST_F(CameraWork, WithReducedMotionTheCameraCutsIntoTheLevelAndNeverShakes) {
  Boot(true);
  engine.Step(2);
  EXPECT_LT(glm::distance(Eye(), Vcam("Play").GetTransform().Position()), 0.01f) << "no move in";
  const std::vector<float> shakes = ShakesAfterAMergeAndAFinishedItem(engine, Vcam("Play"));
  EXPECT_LT(shakes[0], 1e-4f);
  EXPECT_LT(shakes[1], 1e-4f);
}

}  // namespace
