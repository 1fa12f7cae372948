// Play areas for the level tests. LevelWorld boots the game's classes with a save folder of the
// test's own; it can place a level made from a JSON text on its own (the bus drives it), or load a
// game scene (Main with the level mode, the save game and the UI manager) that plays the levels of
// a generator. Recorders keep what the level tells the bus, with the game time of each event.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "base/bus/CentralBus.h"
#include "base/ui/UiManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/events/GameEvents.h"
#include "game/items/AItem.h"
#include "game/level/Level.h"
#include "game/level/LevelMode.h"
#include "game/level/LevelTypes.h"
#include "game/registry/GameTypes.h"
#include "game/save/SaveGameManager.h"

namespace leveltest {

/// The progress values and level-done reports raised on the bus, with their game times.
struct BusRecorder {
  BusRecorder()
      : progressHeard(Tovik::Base::CentralBus::Subscribe<ProgressEvent>({this, &BusRecorder::OnProgress}, 0)),
        doneHeard(Tovik::Base::CentralBus::Subscribe<LevelDoneEvent>({this, &BusRecorder::OnDone}, 0)) {}
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;
  void OnProgress(ProgressEvent& e) {
    progress.push_back(e.value);
    progressTimes.push_back(engine::Time::GameTime());
  }
  void OnDone(LevelDoneEvent&) { doneTimes.push_back(engine::Time::GameTime()); }
  std::vector<float> progress;
  std::vector<float> progressTimes;
  std::vector<float> doneTimes;
  engine::Subscription progressHeard;
  engine::Subscription doneHeard;
};

/// A level root with these packs (a JSON array) and these children (JSON object entries).
inline std::string LevelJson(const std::string& packs, const std::string& children) {
  return R"({"id": 1, "name": "Test Level", "components": [{"type": "Level", "packs": )" + packs +
         R"(}], "children": [)" + children + "]}";
}

/// An object entry placing an item template.
inline std::string ItemEntry(const std::string& name, const std::string& templatePath,
                             glm::vec3 p = {0, 0.5f, 0}, int id = 0) {
  return "{" + (id ? R"("id": )" + std::to_string(id) + ", " : std::string()) + R"("name": ")" + name +
         R"(", "template": ")" + templatePath + R"(", "position": [)" + std::to_string(p.x) + "," +
         std::to_string(p.y) + "," + std::to_string(p.z) + "]}";
}

/// The inactive confetti object of the level templates.
inline constexpr const char* kConfettiEntry =
    R"({"name": "Confetti", "active": false, "components": [{"type": "ConfettiHat"}],
        "children": [{"name": "Confetti Shower", "template": "fx/confetti.json"}]})";

/// Main with the tuning values but no modes, and a floor, for levels placed on their own.
inline constexpr const char* kBoardScene = R"({"objects": [
  {"name": "Main", "components": [{"type": "GameModeController", "gameModeList": []},
    {"type": "Main", "variables": "settings/Variables.json", "testVariables": "settings/TestVariables.json"}]},
  {"name": "Floor", "position": [0, -0.25, 0], "scale": [14, 0.5, 14],
   "components": [{"type": "BoxCollider"}]}
]})";

/// A game scene: Main with the level mode playing `generator`, the save game and the UI manager.
inline std::string GameSceneJson(const std::string& generator = "levels/LevelGenerator.json") {
  const std::string generatorField = generator.empty() ? "" : R"(, "levelGenerator": ")" + generator + "\"";
  return R"({"objects": [
    {"id": 1, "name": "Main", "components": [
      {"type": "GameModeController", "id": 2, "gameModeList": [{"ref": 10}]},
      {"type": "Main", "variables": "settings/Variables.json", "testVariables": "settings/TestVariables.json"}],
     "children": [{"id": 10, "name": "LevelMode", "components": [{"type": "LevelMode")" +
         generatorField + R"(}]}]},
    {"id": 20, "name": "SaveGameManager", "components": [{"type": "SaveGameManager"}]},
    {"id": 30, "name": "Ui", "components": [
      {"type": "Canvas", "mode": "screenOverlay", "scaleMode": "scaleWithScreenSize",
       "referenceResolution": [1080, 1920], "match": 0.5},
      {"type": "UiManager", "uiElements": "ui/panels/UiElements.json"}]}
  ]})";
}

class LevelWorld : public ::testing::Test {
 protected:
  LevelWorld() {
    engine::RunStartupHooks();
    RegisterGameTypes();
    RegisterLevelTypes();
    engine::Screen::SetSize(540, 960);
    engine::Platform::SetDataFolder(dataFolder.Root());
  }
  ~LevelWorld() override { engine::Platform::SetDataFolder({}); }

  /// Places a level from its JSON text on a bare board (Main with no modes, a floor) and runs its
  /// first frame.
  Level& PlaceLevel(const std::string& json) {
    if (!engine.GetWorld().FindObject("Floor")) engine.LoadSceneJson(kBoardScene);
    engine::SceneObject* root = engine.InstantiateJson(json);
    EXPECT_NE(root, nullptr);
    engine.Step();
    return *root->GetComponent<Level>();
  }

  /// Loads a game scene (GameSceneJson) without running a frame: the mode is entered in the first.
  void LoadGame(const std::string& generator = "levels/LevelGenerator.json") {
    engine.LoadSceneJson(GameSceneJson(generator));
  }

  LevelMode* Mode() {
    auto modes = engine.GetWorld().FindComponents<LevelMode>(engine::FindMode::IncludeInactive);
    return modes.empty() ? nullptr : modes.front();
  }
  Level* CurrentLevel() { return Mode() ? Mode()->CurrentLevel() : nullptr; }

  /// The item with this object name in the level in play (or in the loaded scenes), or null.
  AItem* FindItem(const std::string& name) {
    engine::SceneObject* object = engine.GetWorld().FindObject(name);
    return object && !object->IsDestroyQueued() ? object->GetComponent<AItem>() : nullptr;
  }

  engine::ScriptedInput& Input() { return engine.GetWorld().Service<engine::ScriptedInput>(); }

  /// A quick tap on the item where the main camera shows it, and a few frames for it to be heard.
  void TapOn(const AItem& item) {
    const glm::vec2 at(engine::Camera::Main()->WorldToScreenPoint(item.GetTransform().Position()));
    Input().Tap(at, 1);
    engine.Step(3);
  }
  /// A quick tap on the centre of a UI object's rectangle.
  void TapOnUi(const engine::SceneObject& object) {
    const engine::UiRectangle rect = engine::UiRect::CanvasRectOf(object);
    Input().Tap(rect.Center() * Tovik::Base::UiManager::Instance()->Canvas()->Scale(), 1);
    engine.Step(3);
  }

  engine::TempFolder dataFolder;
  engine::TestEngine engine;
};

}  // namespace leveltest
