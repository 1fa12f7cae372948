// A small play area for the item tests: Main with the game's tuning values, a main camera looking
// down at the floor with a FingerSelector, and items placed from their templates. Input goes the
// real road: scripted fingers at the items' screen positions, ray casts, selection and taps.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "base/bus/CentralBus.h"
#include "base/extensions/ColliderExtension.h"
#include "engine/core/StartupHooks.h"
#include "engine/input/ScriptedInput.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "engine/touch/TouchTypes.h"
#include "game/blink/BlinkTypes.h"
#include "game/events/GameEvents.h"
#include "game/items/AItem.h"
#include "game/items/ItemTypes.h"
#include "game/main/Main.h"
#include "game/registry/GameTypes.h"
#include "game/settings/Variables.h"

namespace itemtest {

inline void RegisterEverything() {
  engine::RunStartupHooks();
  RegisterGameTypes();
  engine::RegisterTouchTypes();
  engine::RegisterOutlineTypes();
  RegisterItemTypes();
  RegisterBlinkTypes();
}

/// One item to place: its object name, template, position and uniform scale.
struct Placed {
  std::string name;
  std::string templatePath;
  glm::vec3 position;
  float scale = 1.0f;
};

/// Everything the items tell the bus about picking, in order ("pick A", "drop A", "wrong A B",
/// "snap <composite>").
struct PickLog {
  PickLog() {
    heard.push_back(Tovik::Base::CentralBus::Subscribe<ItemPickEvent>({this, &PickLog::OnPick}, 0));
    heard.push_back(Tovik::Base::CentralBus::Subscribe<ItemDropEvent>({this, &PickLog::OnDrop}, 0));
    heard.push_back(Tovik::Base::CentralBus::Subscribe<WrongPairEvent>({this, &PickLog::OnWrong}, 0));
    heard.push_back(Tovik::Base::CentralBus::Subscribe<PartSnapEvent>({this, &PickLog::OnSnap}, 0));
  }
  PickLog(const PickLog&) = delete;
  PickLog& operator=(const PickLog&) = delete;
  static std::string NameOf(const engine::Ref<AItem>& item) {
    return item ? item->Owner().Name() : std::string("?");
  }
  void OnPick(ItemPickEvent& e) { log.push_back("pick " + NameOf(e.item)); }
  void OnDrop(ItemDropEvent& e) { log.push_back("drop " + NameOf(e.item)); }
  void OnWrong(WrongPairEvent& e) { log.push_back("wrong " + NameOf(e.first) + " " + NameOf(e.second)); }
  void OnSnap(PartSnapEvent& e) { log.push_back("snap " + NameOf(e.composite)); }
  std::vector<std::string> log;
  std::vector<engine::Subscription> heard;
};

/// Counts the merge events on the central bus, with the game time of each.
struct EventLog {
  EventLog()
      : mergeHeard(Tovik::Base::CentralBus::Subscribe<MergeEvent>({this, &EventLog::OnMerge}, 0)),
        completeHeard(Tovik::Base::CentralBus::Subscribe<ItemCompleteEvent>({this, &EventLog::OnComplete}, 0)) {}
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  void OnMerge(MergeEvent&) { mergeTimes.push_back(engine::Time::GameTime()); }
  void OnComplete(ItemCompleteEvent& e) {
    completeTimes.push_back(engine::Time::GameTime());
    completed.emplace_back(e.item);
  }
  std::vector<float> mergeTimes;
  std::vector<float> completeTimes;
  std::vector<engine::Ref<AItem>> completed;
  engine::Subscription mergeHeard;
  engine::Subscription completeHeard;
};

class ItemWorld : public ::testing::Test {
 protected:
  ItemWorld() {
    RegisterEverything();
  }

  /// The game's tuning asset, loaded (and shared with the scene) before the scene is loaded.
  Variables& Vars() { return *engine.GetAssets().Load<Variables>(kVariablesPath); }

  /// Loads the play area with these items and lets them settle for half a second.
  void Load(const std::vector<Placed>& items, GameplayVars::Merge mode = GameplayVars::Merge::Tap) {
    Vars().gameplay.merge = mode;
    std::string children;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Placed& p = items[i];
      if (!children.empty()) children += ",";
      children += R"({"id": )" + std::to_string(100 + i) + R"(, "name": ")" + p.name + R"(", "template": ")" +
                  p.templatePath + R"(", "position": [)" + std::to_string(p.position.x) + "," +
                  std::to_string(p.position.y) + "," + std::to_string(p.position.z) + "], \"scale\": [" +
                  std::to_string(p.scale) + "," + std::to_string(p.scale) + "," + std::to_string(p.scale) +
                  "]}";
    }
    // Main survives scene loads: a case that loads the area again keeps the first one.
    const bool hasMain = !engine.GetWorld().FindComponents<Main>().empty();
    const std::string main = hasMain ? "" : R"(
      {"id": 1, "name": "Main", "components": [
        {"type": "GameModeController", "id": 2, "gameModeList": [{"ref": 10}]},
        {"type": "Main", "variables": "settings/Variables.json", "testVariables": "settings/TestVariables.json"}],
       "children": [{"id": 10, "name": "LevelMode", "components": [{"type": "LevelMode"}]}]},)";
    const std::string scene = R"({"objects": [)" + main + R"(
      {"id": 20, "name": "Camera", "position": [0, 9.5, -7.5], "rotation": [52, 0, 0],
       "components": [{"type": "Camera", "main": true, "fieldOfView": 50}, {"type": "FingerSelector"}]},
      {"id": 22, "name": "Floor", "position": [0, -0.25, 0], "scale": [14, 0.5, 14],
       "components": [{"type": "MeshRenderer", "mesh": "meshes/box.json", "materials": ["materials/grey.json"]},
                      {"type": "BoxCollider"}]},
      {"id": 30, "name": "Items", "children": [)" +
                              children + "]}]}";
    engine.LoadSceneJson(scene);
    engine.StepSeconds(0.5);
  }

  AItem* Find(const std::string& name) {
    engine::SceneObject* object = engine.GetWorld().FindObject(name);
    return object ? object->GetComponent<AItem>() : nullptr;
  }
  /// Every live item under the play area, in hierarchy order.
  std::vector<AItem*> Items() {
    engine::SceneObject* root = engine.GetWorld().FindObject("Items");
    std::vector<AItem*> found;
    if (!root) return found;
    for (const auto& child : root->Children()) {
      if (child->IsDestroyQueued()) continue;
      if (AItem* item = child->GetComponent<AItem>()) found.push_back(item);
    }
    return found;
  }

  glm::vec2 ScreenOf(glm::vec3 world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }
  glm::vec2 ScreenOf(const AItem& item) { return ScreenOf(item.GetTransform().Position()); }
  engine::ScriptedInput& Input() { return engine.GetWorld().Service<engine::ScriptedInput>(); }

  /// The item whose body a ray through this screen point hits first, or null.
  AItem* ItemAt(glm::vec2 screen) {
    engine::RayHit hit;
    if (!engine.GetWorld().Service<engine::PhysicsWorld>().RayCast(
            engine::Camera::Main()->ScreenPointToRay(screen), hit) ||
        !hit.collider)
      return nullptr;
    AItem* found = nullptr;
    return Tovik::Base::ColliderExtension::TryGetComponentOnBody(*hit.collider, found) ? found : nullptr;
  }
  /// The screen pixels within `reach` of `around` where the item shows (seen by ray casts).
  std::vector<glm::vec2> Footprint(const AItem& item, glm::vec2 around, int reach = 60) {
    std::vector<glm::vec2> pixels;
    for (int y = -reach; y <= reach; ++y) {
      for (int x = -reach; x <= reach; ++x) {
        const glm::vec2 p = around + glm::vec2(static_cast<float>(x), static_cast<float>(y));
        if (ItemAt(p) == &item) pixels.push_back(p);
      }
    }
    return pixels;
  }

  /// A quick tap on the item, and a few frames for it to be heard.
  void TapOn(const AItem& item) {
    Input().Tap(ScreenOf(item), 1);
    engine.Step(3);
  }

  engine::TestEngine engine;
};

}  // namespace itemtest
