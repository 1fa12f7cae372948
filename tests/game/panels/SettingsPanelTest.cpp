// The settings panel opened from the in-game panel's gear, driven by taps where its controls are
// drawn, with the save game of a folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/OffscreenGl.h"
#include "engine/testing/TempFolder.h"
#include "engine/touch/FingerSelector.h"
#include "engine/touch/SelectableByFinger.h"
#include "engine/ui/UiRunner.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/items/AItem.h"
#include "game/panels/IngamePanel.h"
#include "game/panels/SettingsButton.h"
#include "game/panels/SettingsPanel.h"
#include "game/save/SaveGameManager.h"
#include "game/settings/Variables.h"
#include "tests/game/panels/PanelWorld.h"
#include "tests/game/panels/PlayThrough.h"

namespace {

// A scene without a level, holding what the panel works on: a finger selector for it to switch off
// and a save game manager to keep the settings. The light, the crate and the blue clear colour
// give the picture test something to dim behind the card.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -4], "components": [{"type": "Camera", "main": true,
   "clearColor": [0.35, 0.55, 0.75, 1]}, {"type": "FingerSelector"}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
  {"name": "Crate", "rotation": [20, 30, 0], "components": [
    {"type": "MeshRenderer", "mesh": "meshes/box.json", "materials": ["materials/red.json"]}]},
  {"name": "SaveGameManager", "components": [{"type": "SaveGameManager"}]},
  {"name": "Ui", "components": [
    {"type": "Canvas", "mode": "screenOverlay", "scaleMode": "scaleWithScreenSize",
     "referenceResolution": [1080, 1920], "match": 0.5},
    {"type": "UiManager", "uiElements": "ui/panels/UiElements.json"}]}
]})";

class SettingsPanelPlay : public paneltest::PanelWorld {
 protected:
  // Done before a test loads a scene, so the save game manager starts from an empty folder and the
  // first values a test sees are the defaults.
  SettingsPanelPlay() { engine::Platform::SetDataFolder(data.Root()); }
  // The data folder is a static setting that would outlast the test, so it is reset before the
  // `data` member goes away and the next test does not inherit its path.
  ~SettingsPanelPlay() override { engine::Platform::SetDataFolder({}); }

  // Boots the scene with the in-game panel shown and taps its gear.
  SettingsPanel* OpenFromTheGear() {
    Tovik::Base::UiManager& ui = Boot(kScene);
    IngamePanel* ingame = ui.ShowPanel<IngamePanel>();
    if (!ingame) return nullptr;
    const std::vector<SettingsButton*> gears = ingame->Owner().GetComponentsInChildren<SettingsButton>(false);
    if (gears.empty()) return nullptr;
    // The tap steps three frames, enough for press, release and the opening of the panel, so the
    // result can be looked up straight away.
    TapOn(gears[0]->Owner());
    SettingsPanel* panel = ui.GetOverlay<SettingsPanel>();
    // Being held by the manager does not mean being open, as a closed panel stays there inactive.
    // Null therefore stands for a tap that opened nothing as well as for a missing panel.
    return panel && panel->Owner().ActiveSelf() ? panel : nullptr;
  }
  // Reads the save game manager's settings, not the panel's labels, so the tests can compare what
  // is stored with what is shown.
  const PlayerSettings& Settings() const { return SaveGameManager::Instance()->Settings(); }

  engine::TempFolder data;
};

TEST_F(SettingsPanelPlay, EachRowFlipsItsSettingAndShowsTheNewValue) {
  SettingsPanel* panel = OpenFromTheGear();
  ASSERT_NE(panel, nullptr);
  // Created once the panel is open, so that only records raised by the taps on its rows are
  // counted.
  paneltest::EventCounter<PlayerSettingsEvent> changes;
  EXPECT_EQ(panel->soundValue->text, "ON");
  EXPECT_EQ(panel->motionValue->text, "OFF");
  EXPECT_EQ(panel->mergeValue->text, "TAP") << "the tuning value while the player has chosen none";

  TapOn(panel->soundButton->Owner());
  EXPECT_FALSE(Settings().sound);
  EXPECT_EQ(panel->soundValue->text, "OFF");
  TapOn(panel->vibrationButton->Owner());
  EXPECT_FALSE(Settings().vibration);
  TapOn(panel->motionButton->Owner());
  EXPECT_TRUE(Settings().reducedMotion);
  EXPECT_EQ(panel->motionValue->text, "ON");
  // With no choice made, the row shows the tuning value TAP, so the first tap stores the opposite,
  // DragNDrop. The second stores Tap as an explicit choice and does not return to having none.
  TapOn(panel->mergeButton->Owner());
  EXPECT_EQ(Settings().merge, PlayerSettings::MergeChoice::DragNDrop);
  EXPECT_EQ(panel->mergeValue->text, "DRAG");
  TapOn(panel->mergeButton->Owner());
  EXPECT_EQ(Settings().merge, PlayerSettings::MergeChoice::Tap);
  // One record for each tap so far: sound, vibration, motion and twice merge.
  EXPECT_EQ(changes.count, 5);

  TapOn(panel->soundButton->Owner());
  EXPECT_TRUE(Settings().sound);
  for (const std::string& e : engine.Errors()) ADD_FAILURE() << e;
}

TEST_F(SettingsPanelPlay, WhileItIsOpenTouchesPickNoItemAndDoneGivesThemBack) {
  SettingsPanel* panel = OpenFromTheGear();
  ASSERT_NE(panel, nullptr);
  // Asks for inactive components too, because the selector is expected to be switched off at this
  // point.
  engine::FingerSelector* selector =
      engine.GetWorld().FindComponents<engine::FingerSelector>(engine::FindMode::IncludeInactive)[0];
  EXPECT_FALSE(selector->Enabled());
  TapOn(panel->closeButton->Owner());
  EXPECT_FALSE(panel->Owner().ActiveSelf());
  EXPECT_TRUE(selector->Enabled());
}

// The game scene itself, with a level in play behind the panel.
class SettingsPanelOverALevel : public paneltest::PanelWorld {
 protected:
  SettingsPanelOverALevel() { engine::Platform::SetDataFolder(data.Root()); }
  ~SettingsPanelOverALevel() override { engine::Platform::SetDataFolder({}); }

  /// Two items in play that can merge, other than those given; nulls when there are none.
  std::pair<AItem*, AItem*> PairInPlay(const std::vector<AItem*>& taken = {}) {
    Level* level = paneltest::LevelInPlay(engine);
    if (!level) return {nullptr, nullptr};
    const std::vector<AItem*> items = level->ItemsInPlay();
    // An item qualifies only if it is in play and not in `taken`, so a second call given the first
    // pair returns a pair that shares no item with it.
    auto free = [&](AItem* item) {
      return item->IsInPlay() && std::find(taken.begin(), taken.end(), item) == taken.end();
    };
    // With j starting at i + 1, each pair is tried once and an item is never paired with itself.
    // The first match in list order wins, so repeated calls on an unchanged level give the same
    // pair.
    for (std::size_t i = 0; i < items.size(); ++i) {
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        if (free(items[i]) && free(items[j]) && AItem::CanBeMerged(*items[i], *items[j]))
          return {items[i], items[j]};
      }
    }
    return {nullptr, nullptr};
  }

  engine::TempFolder data;
};

TEST_F(SettingsPanelOverALevel, TheLevelStandsStillBehindTheOpenPanelAndGoesOnWhenItCloses) {
  ASSERT_TRUE(engine.LoadScene("Main"));
  // Gives the level time to put its items in play before pairs are looked for.
  engine.StepSeconds(1.5);
  const auto [first, second] = PairInPlay();
  ASSERT_TRUE(first && second);
  // The second pair has to be separate from the first, whose items are busy merging and could not
  // show whether a tap or the bot had picked them.
  const auto [third, fourth] = PairInPlay({first, second});
  ASSERT_TRUE(third && fourth) << "the first level has two pairs to merge";
  ASSERT_TRUE(first->StartMerge(*second));  // in flight when the panel opens
  paneltest::EventCounter<MergeEvent> merges;
  paneltest::EventCounter<ItemCompleteEvent> completes;
  paneltest::EventCounter<ItemPickEvent> picks;

  const std::vector<SettingsButton*> gears = engine.GetWorld().FindComponents<SettingsButton>();
  ASSERT_EQ(gears.size(), 1u);
  TapOn(gears[0]->Owner());
  SettingsPanel* panel = Tovik::Base::UiManager::Instance()->GetOverlay<SettingsPanel>();
  ASSERT_TRUE(panel && panel->Owner().ActiveInHierarchy());
  EXPECT_TRUE(panel->PausesTheGame());
  // Only game time stops at scale 0. Frames are still stepped and input is still delivered, which
  // is how the taps below can be tried and the close button can work.
  EXPECT_EQ(engine.GetWorld().GetClock().TimeScale(), 0.0);

  // While it is open: a bot starts, and a player taps the pair where it shows behind the dimmed
  // game (away from the panel's buttons).
  AutoPlayer* bot = engine.Create("Bot")->AddComponent<AutoPlayer>();
  // Read after the panel has opened, so the later comparison can be exact.
  const float time = engine::Time::GameTime();
  const glm::vec3 thirdAt = third->GetTransform().Position();
  engine::UiRunner& ui = engine.GetWorld().Service<engine::UiRunner>();
  for (AItem* item : {third, fourth}) {
    const glm::vec2 at(engine::Camera::Main()->WorldToScreenPoint(item->GetTransform().Position()));
    // A point that lies on a button of the panel is left out, since a tap there would change a
    // setting or close the panel instead of testing what lies behind it.
    if (ui.ButtonAt(at)) continue;
    Input().Tap(at, 1);
    engine.Step(3);
  }
  // At 60 frames a second this is longer than the three seconds given after closing, in which the
  // merge ends and the bot makes a move. Had time been running, both would have shown up here.
  engine.Step(240);  // four seconds of frames
  EXPECT_EQ(engine::Time::GameTime(), time) << "no game time passes";
  EXPECT_EQ(merges.count + completes.count, 0) << "the merge in flight waits";
  EXPECT_TRUE(first->IsMerging());
  EXPECT_EQ(picks.count, 0) << "no tap picks an item behind the panel";
  EXPECT_EQ(bot->merges + bot->failedMoves, 0) << "the bot makes no move";
  EXPECT_EQ(third->GetTransform().Position(), thirdAt);

  TapOn(panel->closeButton->Owner());
  EXPECT_FALSE(panel->Owner().ActiveSelf());
  EXPECT_FALSE(panel->PausesTheGame());
  EXPECT_EQ(engine.GetWorld().GetClock().TimeScale(), 1.0);
  engine.StepSeconds(3.0);
  // The clock goes on from where it stood; the 0.1 s of slack absorbs frame rounding.
  EXPECT_GT(engine::Time::GameTime(), time + 2.9f);
  EXPECT_GE(merges.count + completes.count, 2) << "the merge in flight ends and the bot plays on";
  EXPECT_GE(bot->merges, 1);
  for (const std::string& e : engine.Errors()) ADD_FAILURE() << e;
}

// A finger holds an item of the level (a drag, or a press not yet a tap) when a second finger taps
// the gear; the first is lifted behind the open panel, over the item's partner.
struct HeldWhenThePanelOpens {
  // Also becomes the name of the test instance, so it must be unique and made of letters and
  // digits only.
  const char* name;
  GameplayVars::Merge mode;
  bool quickPress;  // the first finger goes down only as the gear is tapped, and lifts at once
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it
// the struct would be printed as raw bytes.
void PrintTo(const HeldWhenThePanelOpens& c, std::ostream* os) { *os << c.name; }

class SettingsPanelOverAHeldItem : public SettingsPanelOverALevel,
                                   public ::testing::WithParamInterface<HeldWhenThePanelOpens> {
 protected:
  /// A screen point where the main camera's ray meets the item first, if any.
  static std::optional<glm::vec2> PointOn(const AItem& item) {
    const engine::Camera* camera = engine::Camera::Main();
    const glm::vec2 centre(camera->WorldToScreenPoint(item.GetTransform().Position()));
    // Tries the projected centre first, then 8 pixels to each side. A hit counts only if it is the
    // item's own body, so a point covered by another item is passed over, and an item covered at
    // all five points gives no result.
    for (const glm::vec2 offset :
         {glm::vec2(0, 0), glm::vec2(8, 0), glm::vec2(-8, 0), glm::vec2(0, 8), glm::vec2(0, -8)}) {
      engine::RayHit hit;
      if (engine::PhysicsWorld::Current()->RayCast(camera->ScreenPointToRay(centre + offset), hit) &&
          hit.body == item.Body())
        return centre + offset;
    }
    return std::nullopt;
  }
};

TEST_P(SettingsPanelOverAHeldItem, TheHeldItemIsLetGoWhenThePanelOpensAndItsLiftMergesAndPicksNothing) {
  const HeldWhenThePanelOpens& c = GetParam();
  // Set before the scene is loaded, so the mode is in place before anything in the level can read
  // it.
  ASSERT_TRUE(OverrideMergeMode(engine.GetAssets(), c.mode));
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.StepSeconds(1.5);
  Level* level = paneltest::LevelInPlay(engine);
  ASSERT_NE(level, nullptr);
  AItem* first = nullptr;
  AItem* second = nullptr;
  std::optional<glm::vec2> from, to;
  const std::vector<AItem*> items = level->ItemsInPlay();
  for (std::size_t i = 0; i < items.size() && !first; ++i) {
    // Both orders of a pair are tried here, as either item may be the one held. `from` and `to`
    // are written for every candidate and the loops stop on the first success, so they belong to
    // the chosen pair.
    for (std::size_t j = 0; j < items.size() && !first; ++j) {
      if (i == j || !AItem::CanBeMerged(*items[i], *items[j])) continue;
      from = PointOn(*items[i]);
      to = PointOn(*items[j]);
      if (from && to) first = items[i], second = items[j];
    }
  }
  ASSERT_TRUE(first && second) << "a pair that merges, both in sight";
  const std::vector<SettingsButton*> gears = engine.GetWorld().FindComponents<SettingsButton>();
  ASSERT_EQ(gears.size(), 1u);
  const engine::SceneObject& gear = gears[0]->Owner();
  paneltest::EventCounter<MergeEvent> merges;
  paneltest::EventCounter<ItemTapEvent> taps;
  paneltest::EventCounter<ItemDropEvent> drops;
  // A fixed id lets the down, move and up calls address the same finger while a separate tap goes
  // to the gear.
  constexpr std::int64_t kHolder = 77;

  if (c.quickPress) {
    // Tap mode: the partner already chosen by a tap, a press on the first that would be a tap.
    Input().Tap(*to, 1);
    // This is the one tap the final count allows in this case.
    engine.Step(3);
    ASSERT_TRUE(second->IsSelected());
    Input().FingerDown(kHolder, *from);
    // No frame is stepped between the press and this tap, so the finger has been down for only a
    // few frames when the panel opens and the press has not become a drag.
    TapOn(gear);
  } else {
    // A press that becomes a drag, slid over the partner.
    Input().FingerDown(kHolder, *from);
    // A third of a second with the finger still, long enough for the press to turn into a drag.
    engine.Step(20);
    for (int f = 1; f <= 12; ++f) {
      // The finger moves in twelfths, one per frame, and ends exactly on `to` at f = 12, so the
      // drag passes over the scene as a real one would instead of jumping.
      Input().FingerMove(kHolder, glm::mix(*from, *to, static_cast<float>(f) / 12.0f));
      engine.Step();
    }
    engine.Step(4);
    ASSERT_TRUE(first->IsDragged());
    // A partner under the dragged item is expected only in drag mode; in tap mode the drag itself
    // is all that is required.
    if (c.mode == GameplayVars::Merge::DragNDrop) {
      ASSERT_EQ(first->DragOver(), second);
    }
    TapOn(gear);
  }
  SettingsPanel* panel = Tovik::Base::UiManager::Instance()->GetOverlay<SettingsPanel>();
  ASSERT_TRUE(panel && panel->Owner().ActiveInHierarchy());
  EXPECT_FALSE(first->IsDragged()) << "the item is let go as the panel comes";
  EXPECT_EQ(first->DragOver(), nullptr);
  EXPECT_EQ(first->CurrentOutlineStyle(), AItem::OutlineStyle::Standard);
  // Opening the panel lets go of the finger's hold but keeps a choice made earlier by a tap, so
  // the partner stays outlined in the quick press case.
  EXPECT_EQ(second->CurrentOutlineStyle(),
            c.quickPress ? AItem::OutlineStyle::Selected : AItem::OutlineStyle::Standard);

  // The lift comes where the finger last was: the quick press never left `from`, while the drags
  // ended on `to`, over the partner, where a hold that was still alive could end in a merge.
  Input().FingerUp(kHolder, c.quickPress ? *from : *to);
  engine.Step(3);
  TapOn(panel->closeButton->Owner());
  ASSERT_FALSE(panel->Owner().ActiveSelf());
  // Game time stood still while the panel was open, so a merge or pick that was merely held back
  // would come out only in this second.
  engine.StepSeconds(1.0);
  EXPECT_EQ(merges.count, 0);
  EXPECT_EQ(taps.count, c.quickPress ? 1 : 0) << "only the partner's own tap before the panel";
  EXPECT_EQ(drops.count, 0);
  EXPECT_TRUE(first->IsInPlay());
  EXPECT_TRUE(second->IsInPlay());
  EXPECT_FALSE(first->IsMerging());
  EXPECT_FALSE(first->IsDragged());
  for (const AItem* item : level->ItemsInPlay()) {
    EXPECT_EQ(item->IsSelected(), c.quickPress && item == second) << item->Owner().Name();
  }
  // The finger's selection is separate from the item's own. Even the partner that is still chosen
  // in the quick press case must report false here, as no finger is holding anything.
  for (const engine::SelectableByFinger* selectable :
       engine.GetWorld().FindComponents<engine::SelectableByFinger>()) {
    EXPECT_FALSE(selectable->IsSelected()) << selectable->Owner().Name();
  }
  for (const std::string& e : engine.Errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, SettingsPanelOverAHeldItem,
    ::testing::Values(HeldWhenThePanelOpens{"DragInTapMode", GameplayVars::Merge::Tap, false},
                      HeldWhenThePanelOpens{"PressInTapMode", GameplayVars::Merge::Tap, true},
                      HeldWhenThePanelOpens{"DragInDragMode", GameplayVars::Merge::DragNDrop, false}),
    [](const ::testing::TestParamInfo<HeldWhenThePanelOpens>& info) { return std::string(info.param.name); });

// The panel stops the clock on opening and has to give the old scale back even when nobody calls
// Hide(), but only if the scale is still the 0 it set. With 1 before and 2 set while open, 2
// stays; with 0.5 before and nothing set, 0.5 returns.
TEST_F(SettingsPanelOverALevel, APanelTakenAwayWithoutHideLeavesNoPauseAndKeepsAnotherTimeScale) {
  struct Case {
    const char* name;
    double scaleBefore;
    // Without a value the clock is left at the panel's own 0.
    std::optional<double> scaleSetWhileOpen;
    bool destroy;  // else its parent is deactivated
    double scaleAfter;
  };
  // The UI manager and its screens survive scene loads: each case leaves it active, and the one
  // that destroys the panel comes last.
  const Case cases[] = {
      {"deactivated with its parent", 1.0, std::nullopt, false, 1.0},
      {"a slow-motion scale comes back", 0.5, std::nullopt, false, 0.5},
      {"a scale set while it was open is kept", 1.0, 2.0, false, 2.0},
      {"destroyed", 1.0, std::nullopt, true, 1.0},
  };
  ASSERT_TRUE(engine.LoadScene("Main"));
  engine.Step(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Clock& clock = engine.GetWorld().GetClock();
    // Has to come before the panel is shown, since this is the scale the panel must bring back.
    clock.SetTimeScale(c.scaleBefore);
    Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance();
    SettingsPanel* panel = ui->ShowOverlay<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(clock.TimeScale(), 0.0);
    if (c.scaleSetWhileOpen) clock.SetTimeScale(*c.scaleSetWhileOpen);
    if (c.destroy) {
      panel->Owner().Destroy();
    } else {
      // Only the parent is switched off. The panel's own active flag is untouched, so it has to
      // notice the change through the hierarchy.
      ui->Owner().SetActive(false);
    }
    // A frame lets a queued destruction take place before the scale is read.
    engine.Step();
    EXPECT_EQ(clock.TimeScale(), c.scaleAfter);
    EXPECT_TRUE(engine.GetWorld().FindComponents<engine::FingerSelector>()[0]->Enabled());
    clock.SetTimeScale(1.0);
    ui->HideOverlay<SettingsPanel>();  // so that it stays away when the manager comes back
    ui->Owner().SetActive(true);
    engine.Step();
    // Still 1 with the manager active again: the hidden panel has neither stopped the clock anew
    // nor put back a scale from earlier in the case.
    EXPECT_EQ(clock.TimeScale(), 1.0);
  }
}

TEST_F(SettingsPanelPlay, ThePanelIsClearOnAPhoneScreen) {
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  // Attached before the scene is booted, so the frames stepped from here on are drawn into the
  // off-screen window.
  renderer.AttachContext(window->Api());
  SettingsPanel* panel = OpenFromTheGear();
  ASSERT_NE(panel, nullptr);
  // Turns one setting off so that the picture holds a button in each of the two colours.
  TapOn(panel->vibrationButton->Owner());
  engine.Step(12);
  engine::Picture picture(540, 960);
  // Pixels are read from the current GL context, so this has to come before the renderer lets go
  // of it.
  ASSERT_TRUE(picture.ReadPixels(0, 0, 540, 960));
  // The engine belongs to the fixture and outlives the local `window`, so the renderer must give
  // up the context before the window closes.
  renderer.DetachContext();
  picture.WritePng(::testing::TempDir() + "settings_panel.png");  // to look at
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();

  // Screen points (pixels, bottom-left origin); at half the reference size the card is 450 x 660
  // around the centre (its top at y 810), each value button 135 x 62 at the right of its row.
  const auto at = [&](int x, int y) { return glm::vec3(picture.Pixel(x, picture.Height() - 1 - y)); };
  // Compares channel by channel, with 0.07 (about 18 steps of 255) allowed for blending and
  // rounding.
  const auto near = [](glm::vec3 c, glm::vec3 expected) {
    return glm::all(glm::lessThan(glm::abs(c - expected), glm::vec3(0.07f)));
  };
  // The card's left edge is at x = 270 - 225 = 45, so x 60 lies 15 pixels inside it and x 20
  // outside. Picture rows count from the top, so y 300 is read from row 960 - 1 - 300 = 659.
  EXPECT_TRUE(near(at(60, 300), {0.98f, 0.96f, 0.9f})) << "the card";
  // Blue tells most clearly: the clear colour has 0.75 of it and the card 0.9, so neither an
  // undimmed background nor the card would stay below 0.4.
  EXPECT_LT(at(20, 300).b, 0.4f) << "the game is dimmed around the card";
  EXPECT_TRUE(near(at(338, 647), {0.3f, 0.75f, 0.35f}))
      << "sound is on: " << at(338, 647).r << ", " << at(338, 647).g << ", " << at(338, 647).b;
  // The same x as the sound button and 95 pixels lower, on the button of the vibration row.
  EXPECT_TRUE(near(at(338, 552), {0.62f, 0.64f, 0.7f})) << "vibration was turned off";
}

}  // namespace
