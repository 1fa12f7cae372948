// Blinks bound in data: a button's click triggers them with the duration, target and loop count
// its listener gives, and a wrong binding is a located load error that never blinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/blink/BlinkFxColor.h"
#include "game/blink/BlinkFxController.h"
#include "game/blink/BlinkFxUi.h"
#include "game/blink/BlinkTypes.h"

namespace {

constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1};
// Differs from the grey in all three colour channels, and both are compared exactly, so an image
// that is only partly blended fails.
constexpr glm::vec4 kYellow{1, 1, 0, 1};

// A panel image (object id 1, image id 11) and a second one (id 2, image id 12), both grey; a UI
// blink in yellow whose own target is the first image, 0.2 s long; and a button whose click has
// the listener given.
std::string UiScene(const std::string& listener) {
  return R"({"objects": [
      {"id": 1, "name": "Panel", "components": [{"type": "Image", "id": 11, "color": [0.5, 0.5, 0.5, 1]}]},
      {"id": 2, "name": "Badge", "components": [{"type": "Image", "id": 12, "color": [0.5, 0.5, 0.5, 1]}]},
      {"id": 3, "name": "Blink", "components": [
          {"type": "BlinkFxUi", "target": {"ref": 1}, "color": [1, 1, 0, 1], "duration": 0.2}]},
      {"name": "Button", "components": [{"type": "Button", "onClick": [)" +
         listener + R"(]}]}]})";
}

class BlinkBinding : public ::testing::Test {
 protected:
  // The scene JSON names components by type, so the types must be registered before anything
  // loads. The calls take no engine, and the engines that tests create for themselves rely on them
  // too.
  BlinkBinding() {
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    RegisterBlinkTypes();
  }
  // Used by the renderer tests; the tests that run through a table make a new engine for each
  // case.
  engine::TestEngine engine;
};

struct UiSample {
  // Counted from the previous sample, not from the click, so the steps of a case add up.
  double step;  // seconds of game time before looking
  glm::vec4 panel;
  glm::vec4 badge;
};

struct UiCase {
  const char* name;
  const char* listener;
  std::vector<UiSample> samples;  // after the click
};

TEST_F(BlinkBinding, AClickRunsTheBoundTriggerWithItsConstants) {
  // Times since the click follow from adding the steps. Trigger(0.5) is seen at 0.3 and 0.45 s,
  // both past the 0.2 s of the data, and is over at 0.55 s. The three loops are phases of 0.2 s
  // each: samples at 0.1, 0.3 and 0.5 s fall in the middle of yellow, grey and yellow, and the one
  // at 0.7 s comes after the end. When another target is given, the panel must stay grey although
  // it is the target in the data.
  const UiCase cases[] = {
      {"Trigger() keeps the duration of the data",
       R"({"target": {"ref": 3}, "method": "Trigger"})",
       {{0.1, kYellow, kGrey}, {0.15, kGrey, kGrey}}},
      {"Trigger(duration) blinks for the duration given",
       R"({"target": {"ref": 3}, "method": "Trigger", "args": [0.5]})",
       {{0.3, kYellow, kGrey}, {0.15, kYellow, kGrey}, {0.1, kGrey, kGrey}}},
      {"TriggerOn(target) blinks the images of another target",
       R"({"target": {"ref": 3}, "method": "TriggerOn", "args": [{"ref": 12}]})",
       {{0.1, kGrey, kYellow}, {0.15, kGrey, kGrey}}},
      {"TriggerOn accepts the target object's id for its component",
       R"({"target": {"ref": 3}, "method": "TriggerOn", "args": [{"ref": 2}]})",
       {{0.1, kGrey, kYellow}, {0.15, kGrey, kGrey}}},
      {"TriggerOnWithLoops(target, 3) alternates three phases and ends standard",
       R"({"target": {"ref": 3}, "method": "TriggerOnWithLoops", "args": [{"ref": 12}, 3]})",
       {{0.1, kGrey, kYellow}, {0.2, kGrey, kGrey}, {0.2, kGrey, kYellow}, {0.2, kGrey, kGrey}}},
  };
  for (const UiCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so that neither a running blink nor a logged error carries over
    // to the next.
    engine::TestEngine fresh;
    auto roots = fresh.LoadSceneJson(UiScene(c.listener));
    // Roots come back in the order of the data, and the indexes below depend on it: panel, badge,
    // blink, button.
    ASSERT_EQ(roots.size(), 4u);
    ASSERT_TRUE(fresh.Errors().empty()) << fresh.Errors().front();
    auto* panel = roots[0]->GetComponent<engine::Image>();
    auto* badge = roots[1]->GetComponent<engine::Image>();
    auto* blink = roots[2]->GetComponent<BlinkFxUi>();
    roots[3]->GetComponent<engine::Button>()->onClick.Invoke();
    // No time has passed since the click, so the trigger must take effect within Invoke itself.
    EXPECT_TRUE(blink->Active());
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      SCOPED_TRACE("sample " + std::to_string(i + 1));
      fresh.StepSeconds(c.samples[i].step);
      EXPECT_EQ(panel->color, c.samples[i].panel);
      EXPECT_EQ(badge->color, c.samples[i].badge);
    }
    // The last sample of each case lies beyond the end of its blink, so the blink must have
    // stopped by itself.
    EXPECT_FALSE(blink->Active());
  }
}

TEST_F(BlinkBinding, ARendererBlinkBoundWithADurationLastsThatLong) {
  // Has to match the colour in materials/red.json exactly, since the restored colour is compared
  // without tolerance.
  const glm::vec4 red{0.86f, 0.18f, 0.16f, 1};
  auto roots = engine.LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Crate", "components": [
          {"type": "MeshRenderer", "materials": ["materials/red.json"]}]},
      {"id": 2, "name": "Blink", "components": [
          {"type": "BlinkFxColor", "target": {"ref": 1}, "color": [1, 1, 1, 1], "duration": 0.3}]},
      {"name": "Button", "components": [
          {"type": "Button", "onClick": [{"target": {"ref": 2}, "method": "Trigger", "args": [0.8]}]}]}]})");
  ASSERT_EQ(roots.size(), 3u);
  ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  engine::MeshRenderer* crate = roots[0]->GetComponent<engine::MeshRenderer>();
  auto* blink = roots[1]->GetComponent<BlinkFxColor>();
  roots[2]->GetComponent<engine::Button>()->onClick.Invoke();
  // Duration() reports the value given by the click, not the 0.3 from the data.
  EXPECT_EQ(blink->Duration(), 0.8f);
  engine.StepSeconds(0.6);
  EXPECT_EQ(crate->GetMaterial()->color, glm::vec4(1)) << "still blinking past the 0.3 s of the data";
  // Now 0.9 s after the click, past the 0.8 s that the listener gave.
  engine.StepSeconds(0.3);
  EXPECT_EQ(crate->GetMaterial()->color, red);
  EXPECT_FALSE(blink->Active());
}

// The first listener starts a blink and the second reports it to the controller, which stops the
// one reported before. Neither listener stops anything directly, so the exclusion rests on both
// being bound.
TEST_F(BlinkBinding, AControllerToldInDataKeepsOneBlinkRunning) {
  const glm::vec4 red{0.86f, 0.18f, 0.16f, 1};
  // Each button triggers its blink and tells the controller about it, the blink as a constant.
  auto roots = engine.LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Crate", "components": [{"type": "MeshRenderer", "materials": ["materials/red.json"]}]},
      {"id": 2, "name": "Barrel", "components": [{"type": "MeshRenderer", "materials": ["materials/red.json"]}]},
      {"id": 3, "name": "Blinks", "components": [
          {"type": "BlinkFxColor", "id": 31, "target": {"ref": 1}, "color": [1, 1, 1, 1], "duration": 1},
          {"type": "BlinkFxColor", "id": 32, "target": {"ref": 2}, "color": [1, 1, 1, 1], "duration": 1},
          {"type": "BlinkFxController", "id": 33}]},
      {"name": "CrateButton", "components": [{"type": "Button", "onClick": [
          {"target": {"ref": 31}, "method": "Trigger"},
          {"target": {"ref": 33}, "method": "OnBlinkTriggered", "args": [{"ref": 31}]}]}]},
      {"name": "BarrelButton", "components": [{"type": "Button", "onClick": [
          {"target": {"ref": 32}, "method": "Trigger"},
          {"target": {"ref": 33}, "method": "OnBlinkTriggered", "args": [{"ref": 32}]}]}]}]})");
  ASSERT_EQ(roots.size(), 5u);
  ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();
  engine::MeshRenderer* crate = roots[0]->GetComponent<engine::MeshRenderer>();
  engine::MeshRenderer* barrel = roots[1]->GetComponent<engine::MeshRenderer>();
  roots[3]->GetComponent<engine::Button>()->onClick.Invoke();
  engine.StepSeconds(0.2);
  EXPECT_EQ(crate->GetMaterial()->color, glm::vec4(1));
  // The crate's blink has run for 0.2 s of its 1 s, so if it ends here, the controller ended it
  // and not the clock.
  roots[4]->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(crate->GetMaterial()->color, red) << "the crate's blink stops when the barrel's starts";
  // Both renderers name the same material file, yet one is red while the other is white, so a
  // blink must colour its own renderer and leave the shared material alone.
  EXPECT_EQ(barrel->GetMaterial()->color, glm::vec4(1));
  // The second colour blink in the data is the barrel's, with id 32, so the controller now holds
  // the last one reported.
  EXPECT_EQ(roots[2]->GetComponent<BlinkFxController>()->ActiveFx(),
            roots[2]->GetComponents<BlinkFxColor>()[1]);
}

struct BadBinding {
  const char* name;
  const char* listener;
  // Begins at onClick because the test puts the path of the button component in front of it.
  const char* error;  // the end of the one error line
};

TEST_F(BlinkBinding, AWrongBindingIsALoadErrorAtItsPlaceAndNeverBlinks) {
  // Each case breaks one thing, and the path in its message shows how closely the error is
  // located: a wrong argument points at its own index, a wrong number of arguments at the args
  // list, and an unknown method, or one bound without the arguments it needs, at the method.
  const BadBinding cases[] = {
      {"loops before the target",
       R"({"target": {"ref": 3}, "method": "TriggerOnWithLoops", "args": [3, {"ref": 12}]})",
       "onClick/0/args/0: argument 1 of BlinkFxUi.TriggerOnWithLoops(Component, int): expected a reference "
       "{\"ref\": id} to a Component, got an integer"},
      {"a fractional loop count",
       R"({"target": {"ref": 3}, "method": "TriggerOnWithLoops", "args": [{"ref": 12}, 2.5]})",
       "onClick/0/args/1: argument 2 of BlinkFxUi.TriggerOnWithLoops(Component, int): expected an integer, "
       "got 2.5"},
      {"no loop count", R"({"target": {"ref": 3}, "method": "TriggerOnWithLoops", "args": [{"ref": 12}]})",
       "onClick/0/args: BlinkFxUi.TriggerOnWithLoops(Component, int) takes other arguments: got 1 argument"},
      {"a duration that is text", R"({"target": {"ref": 3}, "method": "Trigger", "args": ["0.5"]})",
       "onClick/0/args/0: argument 1 of BlinkFxUi.Trigger(float): expected a number, got a string"},
      {"TriggerOn without its target", R"({"target": {"ref": 3}, "method": "TriggerOn"})",
       "onClick/0/method: BlinkFxUi.TriggerOn(Component) takes other arguments than this event gives; give "
       "them "
       "in \"args\""},
      {"a misspelt method",
       R"({"target": {"ref": 3}, "method": "TriggerOnWithLoop", "args": [{"ref": 12}, 3]})",
       "onClick/0/method: SceneObject \"Blink\" has no bindable method TriggerOnWithLoop, nor has any of its "
       "components"},
  };
  for (const BadBinding& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TestEngine fresh;
    auto roots = fresh.LoadSceneJson(UiScene(c.listener));
    const std::vector<std::string> errors = fresh.Errors();
    // Exactly one line is expected, so a bad binding must not set off follow-up errors. The
    // message handles an empty list, where back() would be undefined.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back());
    // The button is the fourth object and its Button the first component, hence objects/3 and
    // components/0.
    EXPECT_EQ(errors[0],
              "Assets::LoadScene(): TestScene.json at /objects/3/components/0/" + std::string(c.error));
    // A bad listener does not cost the scene its objects: all four are still created, and the
    // button can be clicked.
    ASSERT_EQ(roots.size(), 4u);
    // Clicking shows that the rejected listener is not called with missing or converted arguments.
    roots[3]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(roots[2]->GetComponent<BlinkFxUi>()->Active());
    // The badge is what the cases with a reference aim at, so it would be the one to change
    // colour.
    EXPECT_EQ(roots[1]->GetComponent<engine::Image>()->color, kGrey);
  }
}

}  // namespace
