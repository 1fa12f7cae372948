// A small touch test scene on the fixed clock (60 frames per second): a main camera at
// (0, 0, -10) looking along +z, a FingerSelector on a manager object, helpers to make selectable
// items and static boxes, and a recorder that logs what the touch components report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"
#include "engine/touch/FingerSelector.h"
#include "engine/touch/FingerTap.h"
#include "engine/touch/SelectableByFinger.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchTypes.h"

namespace touchtest {

/// Logs "select <object> <finger index>", "tap <finger index>[ on <selected object>]" and
/// "deselect <object> <finger index>[ cancelled]".
class Recorder : public engine::Component {
  M3D_TYPE(Recorder, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Recorder>& type) { type.Method("OnTap", &Recorder::OnTap); }

  void OnSelected(const engine::Finger& finger) {
    engine::SelectableByFinger* s = engine::Touch::Current()->SelectionOf(finger.serial);
    log.push_back("select " + (s ? s->Owner().Name() : std::string("?")) + " " +
                  std::to_string(finger.index));
  }
  void OnDeselected(const engine::FingerSelection& selection) {
    engine::SelectableByFinger* s = selection.selectable.Get();
    log.push_back("deselect " + (s ? s->Owner().Name() : std::string("?")) + " " +
                  std::to_string(selection.fingerIndex) + (selection.cancelled ? " cancelled" : ""));
  }
  void OnTap(const engine::Finger& finger) {
    engine::Touch* touch = engine::Touch::Current();
    engine::SelectableByFinger* s = touch ? touch->SelectionOf(finger.serial) : nullptr;
    log.push_back("tap " + std::to_string(finger.index) +
                  (s && s->IsSelected() ? " on " + s->Owner().Name() : ""));
    taps.push_back(finger);
  }

  /// Listens to a selectable's selection and deselection.
  void Watch(engine::SelectableByFinger& selectable) {
    selectable.onSelectedWithFinger.AddListener(this, &Recorder::OnSelected);
    selectable.onDeselected.AddListener(this, &Recorder::OnDeselected);
  }
  /// Listens to a tap component.
  void Watch(engine::FingerTap& tap) { tap.onFingerTap.AddListener(this, &Recorder::OnTap); }

  std::vector<std::string> log;
  std::vector<engine::Finger> taps;
};

class TouchScene : public ::testing::Test {
 protected:
  TouchScene() {
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterTouchTypes();
    engine::TypeRegistry::Register<Recorder>();
    engine::Screen::SetSize(540, 960);
    cameraObject = engine.Create("Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->main = true;
    selector = cameraObject->AddComponent<engine::FingerSelector>();
    recorder = engine.Create("Recorder")->AddComponent<Recorder>();
  }

  engine::ScriptedInput& Script() { return engine.GetWorld().Service<engine::ScriptedInput>(); }
  engine::Touch& GetTouch() { return engine.GetWorld().Service<engine::Touch>(); }

  /// A kinematic unit box at `position` with a selectable on the body's object.
  engine::SelectableByFinger* Item(std::string name, glm::vec3 position, int layer = 0,
                                   engine::SceneObject* parent = nullptr) {
    engine::SceneObject* item = engine.Create(std::move(name), parent);
    item->SetLayer(layer);
    item->GetTransform().SetPosition(position);
    item->AddComponent<engine::RigidBody>()->SetKinematic(true);
    item->AddComponent<engine::BoxCollider>();
    return item->AddComponent<engine::SelectableByFinger>();
  }

  /// The screen point (pixels) of a world point, as the main camera sees it.
  glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  glm::vec2 ScreenOf(const engine::SceneObject& object) const {
    return ScreenOf(object.GetTransform().Position());
  }

  engine::TestEngine engine;
  engine::SceneObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  engine::FingerSelector* selector = nullptr;
  Recorder* recorder = nullptr;
};

/// A point of the screen where the camera sees nothing of the scene.
inline constexpr glm::vec2 kEmptyScreen{20.0f, 20.0f};

}  // namespace touchtest
