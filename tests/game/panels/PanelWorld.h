// A UI scene for the panel tests: the game's types, a canvas object with the UI manager and the
// game's screen templates (ui/panels/UiElements.json), scripted input, and helpers to tap a
// control where it is drawn and to count bus events. The canvas is an overlay scaled from the
// 1080 x 1920 reference to the 540 x 960 test screen, so one canvas unit is half a pixel.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/bus/CentralBus.h"
#include "base/ui/UiManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/events/GameEvents.h"
#include "game/panels/PanelTypes.h"
#include "game/registry/GameTypes.h"

namespace paneltest {

/// Counts the records of one event type raised on the central bus while it lives.
template <class T>
struct EventCounter {
  EventCounter() : heard(Tovik::Base::CentralBus::Subscribe<T>({this, &EventCounter::Heard}, 0)) {}
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;
  void Heard(T&) { ++count; }
  int count = 0;
  engine::Subscription heard;
};

inline constexpr const char* kUiScene = R"({"objects": [
  {"name": "Ui", "components": [
    {"type": "Canvas", "mode": "screenOverlay", "scaleMode": "scaleWithScreenSize",
     "referenceResolution": [1080, 1920], "match": 0.5},
    {"type": "UiManager", "uiElements": "ui/panels/UiElements.json"}]}
]})";

class PanelWorld : public ::testing::Test {
 protected:
  PanelWorld() {
    engine::RunStartupHooks();
    RegisterGameTypes();
    RegisterPanelTypes();
    engine::Screen::SetSize(540, 960);
  }

  /// Loads the UI scene and runs its first frame; the manager is ready afterwards.
  Tovik::Base::UiManager& Boot(const char* scene = kUiScene) {
    engine.LoadSceneJson(scene);
    engine.Step();
    Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance();
    EXPECT_NE(ui, nullptr);
    return *ui;
  }

  engine::ScriptedInput& Input() { return engine.GetWorld().Service<engine::ScriptedInput>(); }

  /// A touch on the centre of the object's rectangle, held one frame, and the frames to deliver it.
  void TapOn(const engine::SceneObject& object) {
    engine::UiRectangle rect = engine::UiRect::CanvasRectOf(object);
    const float scale = Tovik::Base::UiManager::Instance()->Canvas()->Scale();
    Input().Tap(rect.Center() * scale, 1);
    engine.Step(3);
  }

  engine::TestEngine engine;
};

}  // namespace paneltest
