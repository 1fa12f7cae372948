// UI image blinks: the canvas images under a target take the blink colour and get theirs back.
#include <gtest/gtest.h>

#include "engine/testing/TestEngine.h"
#include "game/blink/BlinkFxExclude.h"
#include "game/blink/BlinkFxUi.h"
#include "engine/ui/Image.h"

namespace {

// A grey and a yellow that differ in the red, green and blue channels, so a colour check cannot
// mistake one state for the other.
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr glm::vec4 kYellow{1, 1, 0, 1};

// A canvas image in the standard grey.
engine::Image* GreyImage(engine::SceneObject& object) {
  auto* image = object.AddComponent<engine::Image>();
  image->color = kGrey;
  return image;
}

// The excluded image sits under the panel, within reach of a blink on the panel's image, and its
// marker component is what keeps it out. The other image has a root object of its own, so it can
// serve as a second, unrelated target.
class UiBlink : public ::testing::Test {
 protected:
  UiBlink() {
    panel = engine.Create("Panel");
    image = GreyImage(*panel);
    excluded = GreyImage(*engine.Create("Excluded", panel));
    excluded->Owner().AddComponent<BlinkFxExclude>();
    other = GreyImage(*engine.Create("Other"));
    blink = engine.Create("Blink")->AddComponent<BlinkFxUi>();
    blink->color = kYellow;
    blink->duration = 0.2f;
  }
  engine::TestEngine engine;
  engine::SceneObject* panel = nullptr;
  engine::Image* image = nullptr;
  engine::Image* excluded = nullptr;
  engine::Image* other = nullptr;
  BlinkFxUi* blink = nullptr;
};

TEST_F(UiBlink, LoopsAlternateBlinkAndStandardPhasesAndEndStandard) {
  blink->TriggerOnWithLoops(*image, 3);
  struct Sample {
    const char* name;
    double step;
    glm::vec4 expected;
  };
  // The steps add up to 0.1, 0.3, 0.5 and 0.7 s. With phases of 0.2 s the first three samples fall
  // mid-phase, clear of the switches at 0.2 and 0.4 s, and the last one falls after the end at 0.6
  // s.
  const Sample samples[] = {
      {"first phase: blink", 0.1, kYellow},
      {"second phase: standard", 0.2, kGrey},
      {"third phase: blink", 0.2, kYellow},
      {"over after three phases", 0.2, kGrey},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    engine.StepSeconds(s.step);
    EXPECT_EQ(image->color, s.expected);
  }
  EXPECT_FALSE(blink->Active());
  EXPECT_EQ(excluded->color, kGrey) << "an excluded image never changes";
}

TEST_F(UiBlink, TriggerOnAnotherTargetDuringABlinkRestoresTheFirstAndBlinksTheSecond) {
  // The colour is checked with no frame in between: a trigger has to paint its target at once.
  blink->TriggerOn(*image);
  EXPECT_EQ(image->color, kYellow);
  blink->TriggerOn(*other);
  EXPECT_EQ(image->color, kGrey) << "the first target is not left in the blink colour";
  EXPECT_EQ(other->color, kYellow);
  engine.StepSeconds(0.3);
  EXPECT_EQ(other->color, kGrey);
}

TEST_F(UiBlink, ASecondTriggerDoesNotTakeTheBlinkColourForTheStandardOne) {
  blink->TriggerOn(*image);
  engine.StepSeconds(0.1);
  // This call names no target, so it blinks the earlier one again, 0.1 s into a 0.2 s blink while
  // the image is still yellow. Saving the current colour at this point would make yellow the
  // standard one, and the image would end yellow.
  blink->Trigger();
  engine.StepSeconds(0.3);
  EXPECT_EQ(image->color, kGrey);
}

}  // namespace
