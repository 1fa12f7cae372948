/*
 * Checks the manager that shows one current panel at a time with any number of overlays above it,
 * creating screens from a list of templates. Small screen classes write their Show and Hide calls
 * into a shared log, so tests can compare the order of calls as well as the resulting state.
 * Sibling order under the manager stands for drawing order: the panel goes to index 0 and newer
 * overlays go to the end. The fixture builds the templates, and Boot() must run before a test uses
 * the shared manager, because that is what creates it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ui/UiManager.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"

// Screens for the tests, outside any namespace as the game's own screens are.
std::vector<std::string>* uiTestLog = nullptr;

class UiTestPanel : public Tovik::Base::BasePanel {
  M3D_TYPE(UiTestPanel, Tovik::Base::BasePanel)

 public:
  void Show() override {
    BasePanel::Show();
    // Type() gives the concrete class, so each derived screen logs under its own name without
    // overriding Show or Hide itself.
    if (uiTestLog) uiTestLog->push_back(Type().name + ".Show");
  }
  void Hide() override {
    BasePanel::Hide();
    if (uiTestLog) uiTestLog->push_back(Type().name + ".Hide");
  }
};
// The derived screens are empty because only their type matters: the manager finds templates and
// instances by exact class.
class UiTestIngame : public UiTestPanel {
  M3D_TYPE(UiTestIngame, UiTestPanel)
};
class UiTestDone : public UiTestPanel {
  M3D_TYPE(UiTestDone, UiTestPanel)
};
class UiTestHand : public UiTestPanel {
  M3D_TYPE(UiTestHand, UiTestPanel)
};
class UiTestCoins : public UiTestPanel {
  M3D_TYPE(UiTestCoins, UiTestPanel)
};
// Left out of the fixture's template list on purpose, to stand for a class the manager does not
// know.
class UiTestUnlisted : public UiTestPanel {
  M3D_TYPE(UiTestUnlisted, UiTestPanel)
};

namespace Tovik::Base {
namespace {

using engine::SceneObject;
using engine::TemplateRef;

// Builds an object holding a T in memory and hands its ownership to a template. The reference is
// typed to BasePanel so that templates of different screens fit into one list.
template <class T>
TemplateRef<BasePanel> MakeTemplate(const std::string& name) {
  auto root = std::make_unique<SceneObject>(name);
  root->AddComponent<T>();
  return TemplateRef<BasePanel>(std::make_shared<engine::Template>("ui/" + name + ".json", std::move(root)));
}

class UiManagerRules : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    RegisterUiManagerTypes();
    uiTestLog = &log;
    // A new collection for each test, so a test may replace the panel list without affecting the
    // others.
    elements = std::make_shared<UiElementsCollection>();
    elements->panels = {MakeTemplate<UiTestIngame>("Ingame"), MakeTemplate<UiTestDone>("Done"),
                        MakeTemplate<UiTestHand>("Hand"), MakeTemplate<UiTestCoins>("Coins")};
  }
  // The log member is destroyed before the engine, which is declared above it. Clearing the
  // pointer here keeps a screen hidden during engine shutdown from writing into a vector that no
  // longer exists.
  void TearDown() override { uiTestLog = nullptr; }

  // The manager on the canvas object, created with `elements` set.
  UiManager& Boot() {
    SceneObject* object = engine.Create("Ui");
    // Kept inactive while it is put together, so the manager does not start before uiElements is
    // set. Activating it at the end lets it register the templates.
    object->SetActive(false);
    // Away from the origin, so a test can tell that a panel was placed at the manager and not left
    // at a default position.
    object->GetTransform().SetPosition({1, 2, 3});
    canvas = object->AddComponent<engine::Canvas>();
    manager = object->AddComponent<UiManager>();
    manager->uiElements = elements;
    object->SetActive(true);
    return *manager;
  }

  // Index 0 lies beneath everything else; the highest index is drawn on top.
  std::size_t SiblingIndex(const BasePanel* panel) const { return panel->GetTransform().SiblingIndex(); }

  engine::TestEngine engine;
  std::vector<std::string> log;
  std::shared_ptr<UiElementsCollection> elements;
  engine::Canvas* canvas = nullptr;
  UiManager* manager = nullptr;
};

TEST_F(UiManagerRules, HelloWorldShowAPanelThenReplaceIt) {
  UiManager& ui = Boot();
  UiTestIngame* ingame = ui.ShowPanel<UiTestIngame>();
  ASSERT_NE(ingame, nullptr);
  EXPECT_EQ(ingame->Owner().Parent(), &ui.Owner());
  EXPECT_TRUE(ingame->Owner().ActiveSelf());
  EXPECT_NEAR(ingame->GetTransform().Position().x, 1.0f, 1e-5f);  // placed at the manager
  EXPECT_EQ(ui.GetCurrentPanel(), ingame);

  UiTestDone* done = ui.ShowPanel<UiTestDone>();
  ASSERT_NE(done, nullptr);
  EXPECT_FALSE(ingame->Owner().ActiveSelf());
  EXPECT_TRUE(done->Owner().ActiveSelf());
  EXPECT_EQ(ui.GetCurrentPanel(), done);
  // The new panel was created after the first one but still goes to the bottom, which leaves room
  // for overlays above it.
  EXPECT_EQ(SiblingIndex(done), 0u);
  // The old panel is hidden before the new one is shown, so the two are not visible together.
  EXPECT_EQ(log, (std::vector<std::string>{"UiTestIngame.Show", "UiTestIngame.Hide", "UiTestDone.Show"}));
}

TEST_F(UiManagerRules, EachClassIsInstantiatedOnceAndReused) {
  UiManager& ui = Boot();
  UiTestIngame* first = ui.ShowPanel<UiTestIngame>();
  ui.ShowPanel<UiTestDone>();
  EXPECT_EQ(ui.ShowPanel<UiTestIngame>(), first);
  // Three calls leave two children: going back to the first class reused its instance.
  EXPECT_EQ(ui.Owner().Children().size(), 2u);
}

TEST_F(UiManagerRules, ShowingTheCurrentPanelAgainHidesAndShowsItAndPutsItFirst) {
  UiManager& ui = Boot();
  UiTestIngame* ingame = ui.ShowPanel<UiTestIngame>();
  ui.ShowOverlay<UiTestHand>();
  // Lifts the panel above the overlay first; it would otherwise be at index 0 already and the
  // check at the end would prove nothing.
  ingame->GetTransform().SetSiblingIndex(1);
  log.clear();
  EXPECT_EQ(ui.ShowPanel<UiTestIngame>(), ingame);
  EXPECT_EQ(log, (std::vector<std::string>{"UiTestIngame.Hide", "UiTestIngame.Show"}));
  EXPECT_TRUE(ingame->Owner().ActiveSelf());
  EXPECT_EQ(SiblingIndex(ingame), 0u);
}

TEST_F(UiManagerRules, OverlaysStackOverThePanelAndAreHiddenOnRequest) {
  UiManager& ui = Boot();
  UiTestIngame* ingame = ui.ShowPanel<UiTestIngame>();
  UiTestHand* hand = ui.ShowOverlay<UiTestHand>();
  UiTestCoins* coins = ui.ShowOverlay<UiTestCoins>();
  ASSERT_TRUE(hand && coins);
  EXPECT_EQ(ui.GetCurrentPanel(), ingame);
  EXPECT_TRUE(ui.IsOverlayActive<UiTestHand>() && ui.IsOverlayActive<UiTestCoins>());
  // The children are now the panel at 0, the hand at 1 and the coins at 2.
  EXPECT_EQ(SiblingIndex(coins), 2u);  // the newest overlay is drawn over the rest

  ui.ShowPanel<UiTestDone>();  // a new panel goes beneath the overlays and hides none of them
  EXPECT_EQ(SiblingIndex(ui.GetCurrentPanel()), 0u);
  EXPECT_TRUE(ui.IsOverlayActive<UiTestHand>());

  ui.PushOverlayToFront<UiTestHand>();
  // The hidden first panel still counts as a child, so there are four children and the front is
  // index 3.
  EXPECT_EQ(SiblingIndex(hand), ui.Owner().Children().size() - 1);
  EXPECT_EQ(ui.ShowOverlay<UiTestCoins>(), coins);  // shown again, it keeps its place
  EXPECT_LT(SiblingIndex(coins), SiblingIndex(hand));

  ui.HideOverlay<UiTestHand>();
  EXPECT_FALSE(ui.IsOverlayActive<UiTestHand>());
  EXPECT_EQ(ui.GetOverlay<UiTestHand>(), hand);  // hidden, not gone
  ui.HideOverlay(ui.GetCurrentPanel());          // not an overlay: left alone
  EXPECT_TRUE(ui.GetCurrentPanel()->Owner().ActiveSelf());
  ui.HideAllOverlays();
  EXPECT_FALSE(ui.IsOverlayActive<UiTestCoins>());
  EXPECT_TRUE(ui.GetCurrentPanel()->Owner().ActiveSelf());
}

// Panels and overlays are kept apart, so one class can be on screen in both roles. Hiding by
// pointer then touches only the overlay instance.
TEST_F(UiManagerRules, AClassShownAsPanelAndAsOverlayHasTwoInstances) {
  UiManager& ui = Boot();
  UiTestHand* panel = ui.ShowPanel<UiTestHand>();
  UiTestHand* overlay = ui.ShowOverlay<UiTestHand>();
  ASSERT_TRUE(panel && overlay);
  EXPECT_NE(panel, overlay);
  ui.HideOverlay(overlay);
  EXPECT_TRUE(panel->Owner().ActiveSelf());
  EXPECT_FALSE(overlay->Owner().ActiveSelf());
}

// The template is looked up before anything is hidden, so a failed request returns null, logs one
// error and leaves the current panel active.
TEST_F(UiManagerRules, AClassWithoutTemplateIsAnErrorThatChangesNothing) {
  UiManager& ui = Boot();
  UiTestIngame* ingame = ui.ShowPanel<UiTestIngame>();
  EXPECT_EQ(ui.ShowPanel<UiTestUnlisted>(), nullptr);
  EXPECT_EQ(ui.ShowOverlay<UiTestUnlisted>(), nullptr);
  // The listed screens all derive from BasePanel, yet none of them is accepted as a match for it.
  EXPECT_EQ(ui.ShowPanel<BasePanel>(), nullptr);  // keys are exact classes
  EXPECT_EQ(engine.Errors(),
            (std::vector<std::string>{"Panel of type UiTestUnlisted does not exist in list",
                                      "Panel of type UiTestUnlisted does not exist in list",
                                      "Panel of type Tovik::Base::BasePanel does not exist in list"}));
  EXPECT_EQ(ui.GetCurrentPanel(), ingame);
  EXPECT_TRUE(ingame->Owner().ActiveSelf());
}

// Unlike showing an unknown class, asking about, hiding or raising an overlay that was never made
// is harmless and logs nothing.
TEST_F(UiManagerRules, OverlayQueriesOfClassesNeverShownAsOverlaysFindNothing) {
  UiManager& ui = Boot();
  ui.ShowPanel<UiTestHand>();
  EXPECT_EQ(ui.GetOverlay<UiTestHand>(), nullptr);  // a template exists, but no overlay was made
  EXPECT_FALSE(ui.IsOverlayActive<UiTestHand>());
  ui.HideOverlay<UiTestCoins>();
  ui.PushOverlayToFront<UiTestCoins>();
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(UiManagerRules, CurrentPanelLookupsTellExactClassesFromBaseClasses) {
  UiManager& ui = Boot();
  UiTestIngame* none = nullptr;
  EXPECT_FALSE(ui.TryGetCurrentPanel(none));  // no current panel yet
  UiTestIngame* ingame = ui.ShowPanel<UiTestIngame>();
  BasePanel* asBase = ingame;
  // The argument's type picks the class looked for. Here that is BasePanel, which isn't the exact
  // class of the current panel, so the call fails and also resets the pointer, which was not null
  // before, to null.
  EXPECT_FALSE(ui.TryGetCurrentPanel(asBase));
  EXPECT_EQ(asBase, nullptr);
  // This lookup accepts base classes, so the same panel that was refused above is returned here.
  EXPECT_EQ(ui.GetCurrentPanelAs<BasePanel>(), ingame);
  EXPECT_EQ(ui.GetCurrentPanelAs<UiTestDone>(), nullptr);
  UiTestIngame* exact = nullptr;
  EXPECT_TRUE(ui.TryGetCurrentPanel(exact));
  EXPECT_EQ(exact, ingame);
}

// The bad entry stands between two good ones. The class before it can be shown and the one after
// it cannot, so registration ends at the bad entry and does not skip over it.
TEST_F(UiManagerRules, RegistrationStopsAtADuplicateOrAnEmptyEntry) {
  const struct {
    const char* name;
    TemplateRef<BasePanel> bad;
  } cases[] = {
      {"second template of one class", MakeTemplate<UiTestIngame>("IngameAgain")},
      {"empty entry", TemplateRef<BasePanel>()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, so its error list starts empty and no manager is left over
    // from the previous case.
    engine::TestEngine fresh;
    elements->panels = {MakeTemplate<UiTestIngame>("Ingame"), c.bad, MakeTemplate<UiTestDone>("Done")};
    SceneObject* object = fresh.Create("Ui");
    object->SetActive(false);
    object->AddComponent<engine::Canvas>();
    auto* ui = object->AddComponent<UiManager>();
    ui->uiElements = elements;
    object->SetActive(true);
    // Counted before the panels are requested, because asking for UiTestDone below logs an error
    // of its own.
    ASSERT_EQ(fresh.Errors().size(), 1u);
    EXPECT_NE(ui->ShowPanel<UiTestIngame>(), nullptr);
    EXPECT_EQ(ui->ShowPanel<UiTestDone>(), nullptr);
  }
}

// The size is zero until the first step has run and matches the canvas afterwards. The camera is
// not stored: it appears as soon as worldCamera is set, with no step in between.
TEST_F(UiManagerRules, CanvasSizeIsTakenBeforeTheFirstFrameAndCameraIsReadAtEachCall) {
  UiManager& ui = Boot();
  EXPECT_EQ(ui.Canvas(), canvas);
  EXPECT_EQ(ui.CanvasSize(), glm::vec2(0.0f));
  engine.Step(1);
  EXPECT_EQ(ui.CanvasSize(), canvas->Size());
  EXPECT_EQ(ui.Camera(), nullptr);
  auto* camera = engine.Create("UiCamera")->AddComponent<engine::Camera>();
  canvas->worldCamera = camera;
  EXPECT_EQ(ui.Camera(), camera);
}

TEST_F(UiManagerRules, ADestroyedPanelIsNotHiddenAndCannotBeShownAgain) {
  UiManager& ui = Boot();
  UiTestIngame* ingame = ui.ShowPanel<UiTestIngame>();
  ingame->Owner().Destroy();
  // Completes the destruction, so the manager now meets a current panel that no longer exists.
  engine.Step(1);
  log.clear();
  ASSERT_NE(ui.ShowPanel<UiTestDone>(), nullptr);
  // No Hide is logged for the destroyed panel; only the new one is heard.
  EXPECT_EQ(log, (std::vector<std::string>{"UiTestDone.Show"}));
  // The template is still listed, but a class whose instance was destroyed is not created a second
  // time. It fails with the same message as a class that was never listed.
  EXPECT_EQ(ui.ShowPanel<UiTestIngame>(), nullptr);
  EXPECT_EQ(engine.Errors(), (std::vector<std::string>{"Panel of type UiTestIngame does not exist in list"}));
}

}  // namespace
}  // namespace Tovik::Base
