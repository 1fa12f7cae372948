/*
 * Drives buttons the way a player does: scripted touches and mouse events are queued on the input
 * service, the engine is stepped a few frames, and the names of the clicked buttons are read back
 * from a log. The fixture builds two overlapping buttons whose listeners write to that log through
 * one global pointer, so the pointer must be set before a click can happen. Later tests bind a
 * listener from scene data, and ask the UI runner directly which graphics lie under a point and in
 * what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRunner.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

// Recorders are created by the engine, also from scene data, so a test cannot hand them its log.
// This pointer is how they reach it, and Clicked() uses it without a null check.
std::vector<std::string>* clickLog = nullptr;

// Writes "<object name> clicked" into the test's log when its button is clicked.
class ClickRecorder : public Component {
  M3D_TYPE(ClickRecorder, Component)

 public:
  // Describing the method under a name is what lets scene data bind it: the JSON test below asks
  // for "Clicked" as a string.
  static void Describe(TypeBuilder<ClickRecorder>& type) { type.Method("Clicked", &ClickRecorder::Clicked); }
  void Clicked() { clickLog->push_back(Owner().Name() + " clicked"); }
};

// Two overlapping buttons on a pixel canvas: Back (100..300) and Front (200..400) on top of it,
// both 100 high from y 100, each with a label child.
class ButtonClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points at the fixture's own log, which gtest makes anew for each test, so clicks do not
    // carry over.
    clickLog = &log;
    canvas = scene.PixelCanvas();
    back = MakeButton("Back", {100, 100});
    front = MakeButton("Front", {200, 100});
    input = &scene.engine.GetWorld().Service<ScriptedInput>();
  }
  // The log dies with the fixture, so the global pointer is cleared before it could dangle.
  void TearDown() override { clickLog = nullptr; }

  // Builds one 200 x 100 button. Siblings made later lie on top, so the order of calls in SetUp()
  // decides which button wins where both overlap.
  Button* MakeButton(const char* name, glm::vec2 min) {
    UiRect* rect = scene.Rect(&canvas->Owner(), {0, 0}, min, {200, 100}, name);
    // With the pivot in the lower left corner, min is that corner: Front at (200, 100) spans x
    // 200..400 and y 100..200.
    rect->pivot = {0, 0};
    rect->Owner().AddComponent<Image>();
    Button* button = rect->Owner().AddComponent<Button>();
    auto* recorder = rect->Owner().AddComponent<ClickRecorder>();
    button->onClick.AddListener(recorder, &ClickRecorder::Clicked);
    // The label is anchored to the middle of the button, which is (300, 150) for Front, and
    // carries a graphic of its own that can be hit.
    UiRect* label = scene.Rect(&rect->Owner(), {0.5f, 0.5f}, {0, 0}, {50, 20}, "Label");
    label->Owner().AddComponent<Text>();
    return button;
  }

  testing::UiScene scene;
  std::vector<std::string> log;
  Canvas* canvas = nullptr;
  Button* back = nullptr;
  Button* front = nullptr;
  ScriptedInput* input = nullptr;
};

TEST_F(ButtonClicks, DownAndUpInsideOneButtonClickItOnce) {
  // The finger stays down for two frames, so the first Step(2) ends with the button still held and
  // the release is seen in the next one.
  input->Tap({150, 150}, 2);
  scene.engine.Step(2);
  EXPECT_TRUE(log.empty());  // not before the finger is up
  EXPECT_TRUE(back->IsPressed());
  scene.engine.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"Back clicked"}));
  EXPECT_FALSE(back->IsPressed());
}

TEST_F(ButtonClicks, TheTopmostRaycastTargetTakesTheTouch) {
  input->Tap({250, 150});  // where both overlap: Front is later among the siblings
  scene.engine.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Front clicked"}));
}

TEST_F(ButtonClicks, AGraphicThatIsNoRaycastTargetLetsTheTouchThrough) {
  // Both of Front's graphics have to let go of the touch, since a hit on a child counts for the
  // button too.
  front->Owner().GetComponent<Image>()->raycastTarget = false;
  front->Owner().Children()[0]->GetComponent<Text>()->raycastTarget = false;
  input->Tap({250, 150});
  scene.engine.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Back clicked"}));
}

TEST_F(ButtonClicks, ALabelOnTheButtonCountsAsTheButton) {
  input->Tap({300, 150});  // Front's label
  scene.engine.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Front clicked"}));
}

TEST_F(ButtonClicks, DraggingOutBeforeLettingGoClicksNothing) {
  input->FingerDown(7, {150, 150});
  scene.engine.Step(1);
  // Back covers y 100..200, so y 400 is well outside it while the finger is still down.
  input->FingerMove(7, {150, 400});
  scene.engine.Step(1);
  EXPECT_FALSE(back->IsPressed());  // the tint shows only while the finger is over it
  input->FingerUp(7, {150, 400});
  scene.engine.Step(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonClicks, GoingDownOnOneButtonAndUpOnAnotherClicksNeither) {
  // x 120 lies on Back alone and x 380 on Front alone, so the overlap plays no part here.
  input->MouseDown({120, 150});
  scene.engine.Step(1);
  input->MouseUp({380, 150});
  scene.engine.Step(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonClicks, DraggingOutAndBackInStillClicks) {
  input->MouseDown({120, 150});
  scene.engine.Step(1);
  input->MouseMove({120, 600});
  scene.engine.Step(1);
  // No move leads back inside: the position of the release itself decides, and (130, 140) is on
  // Back again.
  input->MouseUp({130, 140});
  scene.engine.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"Back clicked"}));
}

TEST_F(ButtonClicks, ButtonsThatCannotBePressedTakeNoClick) {
  const struct {
    const char* name;
    void (*disable)(Button&);
  } cases[] = {
      {"not interactable", [](Button& b) { b.interactable = false; }},
      {"disabled", [](Button& b) { b.SetEnabled(false); }},
      {"inactive", [](Button& b) { b.Owner().SetActive(false); }},
  };
  // The cases share one scene and one finger id, so each empties the log first and puts all three
  // switches back at the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    input->FingerDown(3, {150, 150});
    scene.engine.Step(1);
    c.disable(*back);  // after the press: the press clicks nothing
    input->FingerUp(3, {150, 150});
    scene.engine.Step(2);
    EXPECT_TRUE(log.empty());
    back->interactable = true;
    back->SetEnabled(true);
    back->Owner().SetActive(true);
  }
  back->interactable = false;  // a button that takes no press blocks the one below it
  input->Tap({150, 150});
  scene.engine.Step(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonClicks, TwoFingersClickTwoButtonsInTheSameFrame) {
  // Each finger has its own id, and the two presses must be tracked apart for both to end in a
  // click.
  input->FingerDown(1, {120, 150});
  input->FingerDown(2, {380, 150});
  scene.engine.Step(1);
  input->FingerUp(1, {120, 150});
  input->FingerUp(2, {380, 150});
  scene.engine.Step(1);
  // Only the number of clicks is checked, so the test does not depend on which finger is handled
  // first.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ButtonClicks, TheRunnerAnnouncesEveryFingerClickAfterTheButtonsOwnListeners) {
  struct Announcements {
    std::vector<std::string>* log;
    void Heard() { log->push_back("announced"); }
  } announcements{&log};
  UiRunner& runner = scene.engine.GetWorld().Service<UiRunner>();
  runner.onButtonClicked.AddListener(&announcements, &Announcements::Heard);
  input->Tap({150, 150});
  scene.engine.Step(3);
  input->Tap({50, 150});  // beside every button
  scene.engine.Step(3);
  front->Click();  // a click made in code is the button's own business
  // The listener is a local object while the runner lives on in the scene, so it is taken off
  // before it goes out of scope.
  runner.onButtonClicked.RemoveListener(&announcements, &Announcements::Heard);
  // The first tap gives two entries, button first and runner second. The tap at x 50 adds nothing,
  // and Click() adds only the button's own entry.
  EXPECT_EQ(log, (std::vector<std::string>{"Back clicked", "announced", "Front clicked"}));
}

TEST(ButtonData, AClickListenerBoundInDataIsCalled) {
  testing::UiScene scene;
  // The loader finds component types by name, so the recorder has to be registered before the
  // scene is loaded.
  TypeRegistry::Register<ClickRecorder>();
  std::vector<std::string> log;
  clickLog = &log;
  // The button and the recorder sit on the same object, and the listener's target refers to that
  // object by its id, 1.
  scene.engine.LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [
      {"type": "Canvas", "scaleMode": "constantPixelSize"}], "children": [
      {"id": 1, "name": "Ok", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100]},
        {"type": "Image", "color": [0, 1, 0, 1]},
        {"type": "ClickRecorder"},
        {"type": "Button", "onClick": [{"target": {"ref": 1}, "method": "Clicked"}]}]}]}]})");
  scene.engine.GetWorld().Service<ScriptedInput>().Tap({50, 50});
  scene.engine.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Ok clicked"}));
  EXPECT_TRUE(scene.engine.Errors().empty());
  clickLog = nullptr;
}

TEST(UiRaycast, CameraCanvasesAreTouchedThroughTheirPlaneAndOverlaysComeFirst) {
  testing::UiScene scene;
  Camera* camera = scene.engine.Create("Camera")->AddComponent<Camera>();
  Canvas* world = scene.engine.Create("WorldCanvas")->AddComponent<Canvas>();
  world->mode = CanvasMode::CameraSpace;
  world->worldCamera = camera;
  world->planeDistance = 3.0f;
  world->sortingOrder = 10;  // still beneath an overlay
  UiRect* full = scene.engine.Create("Full", &world->Owner())->AddComponent<UiRect>();
  // The image fills the whole canvas, so every point asked for below should hit it.
  full->Stretch();
  auto* beneath = full->Owner().AddComponent<Image>();
  Canvas* overlay = scene.PixelCanvas();
  auto* corner =
      scene.Rect(&overlay->Owner(), {0, 0}, {0, 0}, {100, 100}, "Corner")->Owner().AddComponent<Image>();
  scene.engine.Step(1);

  UiRunner& ui = scene.engine.GetWorld().Service<UiRunner>();
  // (10, 10) lies on Corner as well as on Full. The overlay's graphic comes first although the
  // camera canvas has the higher sorting order.
  EXPECT_EQ(ui.RaycastAll({10, 10}), (std::vector<UiGraphic*>{corner, beneath}));
  // (400, 800) is outside the 100 x 100 corner, which leaves the camera canvas alone.
  EXPECT_EQ(ui.RaycastAll({400, 800}), (std::vector<UiGraphic*>{beneath}));
  EXPECT_TRUE(ui.IsUiAt({400, 800}));
}

}  // namespace
}  // namespace engine
