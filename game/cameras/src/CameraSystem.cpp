/*
 * Switches between a list of virtual cameras by keeping one camera object active and the others
 * inactive. A blend is just that switch; a cut makes the same switch and then removes the blend
 * the brain started. The overloads that take a name look the camera up in the list first.
 */
#include "game/cameras/CameraSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/vcam/CameraBrain.h"

void CameraSystem::Describe(engine::TypeBuilder<CameraSystem>& type) {
  type.Field("cameras", &CameraSystem::cameras);
  // BlendTo and CutTo are overloaded, so the cast has to pick the version that takes a name.
  type.Method("BlendTo", static_cast<void (CameraSystem::*)(std::string)>(&CameraSystem::BlendTo));
  type.Method("CutTo", static_cast<void (CameraSystem::*)(std::string)>(&CameraSystem::CutTo));
}

engine::VirtualCamera* CameraSystem::GetCamera(const std::string& cameraName) const {
  for (const engine::Ref<engine::VirtualCamera>& entry : cameras) {
    engine::VirtualCamera* camera = entry.Get();
    // Empty entries are skipped, and the first of several equal names wins.
    if (camera && camera->Owner().Name() == cameraName) return camera;
  }
  engine::Log::Warning("No camera with the name " + cameraName);
  return nullptr;
}

void CameraSystem::BlendTo(engine::VirtualCamera* camera) {
  if (!camera) return;
  for (const engine::Ref<engine::VirtualCamera>& entry : cameras) {
    if (engine::VirtualCamera* listed = entry.Get()) listed->Owner().SetActive(listed == camera);
  }
}

// An unknown name gives null after a warning, and the active camera then stays as it is.
void CameraSystem::BlendTo(std::string cameraName) { BlendTo(GetCamera(cameraName)); }

void CameraSystem::CutTo(engine::VirtualCamera* camera) {
  if (!camera) {
    engine::Log::Error("CameraSystem::CutTo(): no camera to cut to");
    return;
  }
  BlendTo(camera);
  engine::SceneObject& object = camera->Owner();
  // Switching off and on makes the camera activate anew even if it was already the active one.
  object.SetActive(false);
  object.SetActive(true);
  if (engine::CameraBrain* brain = camera->FindTargetBrain()) {
    // The brain has to notice the switch before its blend is cleared; in the other order it could
    // start one afterwards.
    brain->UpdateNow();
    brain->SetActiveBlend(std::nullopt);
  }
  camera->SetPreviousStateIsValid(false);
}

void CameraSystem::CutTo(std::string cameraName) {
  if (engine::VirtualCamera* camera = GetCamera(cameraName)) CutTo(camera);
}
