// Renderer blinks (colour and material), the exclusion marker and the controller.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"
#include "game/blink/BlinkFxColor.h"
#include "game/blink/BlinkFxController.h"
#include "game/blink/BlinkFxExclude.h"
#include "game/blink/BlinkFxMaterial.h"
#include "game/blink/BlinkTypes.h"

namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};
// Differs from the red, so a look at one colour tells whether a renderer is blinking.
constexpr glm::vec4 kWhite{1, 1, 1, 1};

class Blink : public ::testing::Test {
 protected:
  // Builds a chain of three renderers, Target, Excluded and BelowExcluded, each the parent of the
  // next, with the marker on the middle one. A blink on the root therefore has to pass through an
  // excluded object to reach the last.
  Blink() {
    engine::RegisterRenderTypes();
    RegisterBlinkTypes();
    root = engine.Create("Target");
    top = AddRenderer(*root, kRed);
    excluded = AddRenderer(*engine.Create("Excluded", root), kRed);
    excluded->Owner().AddComponent<BlinkFxExclude>();
    below = AddRenderer(*engine.Create("BelowExcluded", &excluded->Owner()), kRed);
    flash = std::make_shared<engine::Material>();
    flash->color = kWhite;
  }
  engine::MeshRenderer* AddRenderer(engine::SceneObject& object, glm::vec4 color) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    material->color = color;
    // Two slots, so that a blink which replaces just the first material is noticed. Each renderer
    // gets a material of its own, so none changes through another's.
    renderer->SetSharedMaterials({material, material});
    return renderer;
  }
  template <class T>
  T* MakeBlink(float duration) {
    // The blink sits on an object of its own outside the target's hierarchy, so destroying it
    // leaves the renderers alone.
    auto* blink = engine.Create("Blink")->AddComponent<T>();
    blink->target = root;
    blink->duration = duration;
    return blink;
  }
  static glm::vec4 ColorOf(engine::MeshRenderer* r) { return r->GetMaterial()->color; }

  engine::TestEngine engine;
  engine::SceneObject* root = nullptr;
  engine::MeshRenderer* top = nullptr;
  engine::MeshRenderer* excluded = nullptr;
  engine::MeshRenderer* below = nullptr;
  std::shared_ptr<engine::Material> flash;
};

TEST_F(Blink, AColourBlinkLastsItsDurationThenTheStandardColoursReturn) {
  auto* blink = MakeBlink<BlinkFxColor>(0.3f);
  blink->color = kWhite;
  blink->Trigger();
  EXPECT_TRUE(blink->Active());
  EXPECT_EQ(ColorOf(top), kWhite);
  engine.StepSeconds(0.29);
  EXPECT_EQ(ColorOf(top), kWhite) << "still blinking just before the end";
  // Now 0.32 s after the trigger, just past the 0.3 s.
  engine.StepSeconds(0.03);
  EXPECT_FALSE(blink->Active());
  EXPECT_EQ(ColorOf(top), kRed);
}

TEST_F(Blink, AMaterialBlinkFillsEverySlotThenPutsTheListsBack) {
  auto* blink = MakeBlink<BlinkFxMaterial>(0.3f);
  blink->material = flash;
  // A copy of the list, so it still holds the original materials while the renderer's slots show
  // the flash.
  const auto standard = top->SharedMaterials();
  blink->Trigger();
  ASSERT_EQ(top->SharedMaterials().size(), 2u);
  EXPECT_EQ(top->SharedMaterials()[0], flash);
  EXPECT_EQ(top->SharedMaterials()[1], flash);
  engine.StepSeconds(0.35);
  EXPECT_EQ(top->SharedMaterials(), standard);
}

// The triggers come at 0 and 0.2 s. At 0.4 s the first clock would have run out at 0.3, but the
// restarted one runs to 0.5, and at 0.55 s it is over. If the second trigger recorded the look
// again, it would take the blinking look for the standard one and put that back at the end.
TEST_F(Blink, ASecondTriggerRestartsTheClockAndKeepsTheStandardLookRecordedBefore) {
  for (bool useMaterial : {false, true}) {
    SCOPED_TRACE(useMaterial ? "material blink" : "colour blink");
    BlinkFxBase* blink = nullptr;
    if (useMaterial) {
      auto* m = MakeBlink<BlinkFxMaterial>(0.3f);
      m->material = flash;
      blink = m;
    } else {
      auto* c = MakeBlink<BlinkFxColor>(0.3f);
      c->color = kWhite;
      blink = c;
    }
    const glm::vec4 before = ColorOf(top);
    const auto standard = top->SharedMaterials();
    blink->Trigger();
    engine.StepSeconds(0.2);
    blink->Trigger();
    engine.StepSeconds(0.2);
    EXPECT_TRUE(blink->Active()) << "restarted 0.2 s ago";
    engine.StepSeconds(0.15);
    EXPECT_FALSE(blink->Active());
    EXPECT_EQ(top->SharedMaterials(), standard);
    EXPECT_EQ(ColorOf(top), before);
    // Compared with the constant as well, so the second round cannot start from a look that the
    // first failed to restore.
    EXPECT_EQ(before, kRed);
    engine::Destroy(blink->Owner());
    // Gives the destruction a frame to take effect before the next round makes its own blink on
    // the same target.
    engine.Step(1);
  }
}

TEST_F(Blink, AnExcludedRendererNeverChangesButItsChildrenBlink) {
  auto* blink = MakeBlink<BlinkFxColor>(0.3f);
  blink->color = kWhite;
  blink->Trigger();
  EXPECT_EQ(ColorOf(excluded), kRed);
  EXPECT_EQ(ColorOf(below), kWhite);
}

TEST_F(Blink, ARendererDestroyedDuringABlinkIsSkippedWhenTheStandardLookReturns) {
  auto* blink = MakeBlink<BlinkFxMaterial>(0.3f);
  blink->material = flash;
  blink->Trigger();
  // Destroyed while the blink still has its look recorded, so restoring must skip this renderer
  // and still reach the others. The pointer must not be used after this.
  engine::Destroy(below->Owner());
  engine.StepSeconds(0.4);
  EXPECT_FALSE(blink->Active());
  EXPECT_NE(top->SharedMaterial(), flash);
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(Blink, KillRestoresAtOnce) {
  auto* blink = MakeBlink<BlinkFxColor>(5.0f);
  blink->color = kWhite;
  // The duration passed in replaces the 5 s set on the component.
  blink->Trigger(0.5f);
  EXPECT_FLOAT_EQ(blink->Duration(), 0.5f);
  blink->Kill();
  EXPECT_FALSE(blink->Active());
  // No time has been stepped, so Kill itself must put the colours back.
  EXPECT_EQ(ColorOf(top), kRed);
}

TEST_F(Blink, TheControllerStopsThePreviousBlinkWhenANewOneIsReported) {
  auto* first = MakeBlink<BlinkFxColor>(1.0f);
  first->color = kWhite;
  auto* second = MakeBlink<BlinkFxMaterial>(1.0f);
  second->material = flash;
  auto* controller = engine.Create("Controller")->AddComponent<BlinkFxController>();
  first->Trigger();
  // The controller learns of a blink only by being told, so the trigger and the report are
  // separate calls.
  controller->OnBlinkTriggered(first);
  controller->OnBlinkTriggered(second);
  EXPECT_FALSE(first->Active());
  EXPECT_EQ(ColorOf(top), kRed);
  EXPECT_FALSE(second->Active()) << "the controller does not trigger the new blink";
  // The second was reported but never triggered, so ActiveFx() names the last blink reported,
  // whether or not it is running.
  EXPECT_EQ(controller->ActiveFx(), second);
}

}  // namespace
