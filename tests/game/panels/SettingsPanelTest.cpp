// The settings panel opened from the in-game panel's gear, driven by taps where its controls are
// drawn, with the save game of a folder of the test's own.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TempFolder.h"
#include "engine/touch/FingerSelector.h"
#include "game/panels/IngamePanel.h"
#include "game/panels/SettingsButton.h"
#include "game/panels/SettingsPanel.h"
#include "game/save/SaveGameManager.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/game/panels/PanelWorld.h"

namespace {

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
  SettingsPanelPlay() { engine::Platform::SetDataFolder(data.Root()); }
  ~SettingsPanelPlay() override { engine::Platform::SetDataFolder({}); }

  // Boots the scene with the in-game panel shown and taps its gear.
  SettingsPanel* OpenFromTheGear() {
    Tovik::Base::UiManager& ui = Boot(kScene);
    IngamePanel* ingame = ui.ShowPanel<IngamePanel>();
    if (!ingame) return nullptr;
    const std::vector<SettingsButton*> gears = ingame->Owner().GetComponentsInChildren<SettingsButton>(false);
    if (gears.empty()) return nullptr;
    TapOn(gears[0]->Owner());
    SettingsPanel* panel = ui.GetOverlay<SettingsPanel>();
    return panel && panel->Owner().ActiveSelf() ? panel : nullptr;
  }
  const PlayerSettings& Settings() const { return SaveGameManager::Instance()->Settings(); }

  engine::TempFolder data;
};

TEST_F(SettingsPanelPlay, EachRowFlipsItsSettingAndShowsTheNewValue) {
  SettingsPanel* panel = OpenFromTheGear();
  ASSERT_NE(panel, nullptr);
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
  TapOn(panel->mergeButton->Owner());
  EXPECT_EQ(Settings().merge, PlayerSettings::MergeChoice::DragNDrop);
  EXPECT_EQ(panel->mergeValue->text, "DRAG");
  TapOn(panel->mergeButton->Owner());
  EXPECT_EQ(Settings().merge, PlayerSettings::MergeChoice::Tap);
  EXPECT_EQ(changes.count, 5);

  TapOn(panel->soundButton->Owner());
  EXPECT_TRUE(Settings().sound);
  for (const std::string& e : engine.Errors()) ADD_FAILURE() << e;
}

TEST_F(SettingsPanelPlay, WhileItIsOpenTouchesPickNoItemAndDoneGivesThemBack) {
  SettingsPanel* panel = OpenFromTheGear();
  ASSERT_NE(panel, nullptr);
  engine::FingerSelector* selector =
      engine.GetWorld().FindComponents<engine::FingerSelector>(engine::FindMode::IncludeInactive)[0];
  EXPECT_FALSE(selector->Enabled());
  TapOn(panel->closeButton->Owner());
  EXPECT_FALSE(panel->Owner().ActiveSelf());
  EXPECT_TRUE(selector->Enabled());
}

TEST_F(SettingsPanelPlay, ThePanelIsClearOnAPhoneScreen) {
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) GTEST_SKIP() << "no GL context could be made on SDL's off-screen driver (see the log)";
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  SettingsPanel* panel = OpenFromTheGear();
  ASSERT_NE(panel, nullptr);
  TapOn(panel->vibrationButton->Owner());
  engine.StepSeconds(0.2);
  engine::Picture picture(540, 960);
  ASSERT_TRUE(picture.ReadPixels(0, 0, 540, 960));
  renderer.DetachContext();
  picture.WritePng(::testing::TempDir() + "settings_panel.png");  // to look at
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();

  // Screen points (pixels, bottom-left origin); at half the reference size the card is 450 x 660
  // around the centre (its top at y 810), each value button 135 x 62 at the right of its row.
  const auto at = [&](int x, int y) { return glm::vec3(picture.Pixel(x, picture.Height() - 1 - y)); };
  const auto near = [](glm::vec3 c, glm::vec3 expected) {
    return glm::all(glm::lessThan(glm::abs(c - expected), glm::vec3(0.07f)));
  };
  EXPECT_TRUE(near(at(60, 300), {0.98f, 0.96f, 0.9f})) << "the card";
  EXPECT_LT(at(20, 300).b, 0.4f) << "the game is dimmed around the card";
  EXPECT_TRUE(near(at(338, 647), {0.3f, 0.75f, 0.35f}))
      << "sound is on: " << at(338, 647).r << ", " << at(338, 647).g << ", " << at(338, 647).b;
  EXPECT_TRUE(near(at(338, 552), {0.62f, 0.64f, 0.7f})) << "vibration was turned off";
}

}  // namespace
