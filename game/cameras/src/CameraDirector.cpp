#include "game/cameras/CameraDirector.h"

#include "base/bus/CentralBus.h"
#include "base/cameras/SimpleCameraShakeManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "game/save/SaveGameManager.h"

using Tovik::Base::CentralBus;

void CameraDirector::Describe(engine::TypeBuilder<CameraDirector>& type) {
  type.Field("introCamera", &CameraDirector::introCamera);
  type.Field("playCamera", &CameraDirector::playCamera);
  type.Field("finishCamera", &CameraDirector::finishCamera);
  type.Field("introOffset", &CameraDirector::introOffset);
  type.Field("blendSeconds", &CameraDirector::blendSeconds).Range(0.0f, 10.0f);
  type.Field("mergeShake", &CameraDirector::mergeShake);
  type.Field("finishShake", &CameraDirector::finishShake);
}

void CameraDirector::OnEnable() {
  if (subscribed_) return;
  CentralBus::Subscribe<LevelStartEvent>({this, &CameraDirector::LevelStarted}, 0);
  CentralBus::Subscribe<LevelDoneEvent>({this, &CameraDirector::LevelDone}, 0);
  CentralBus::Subscribe<MergeEvent>({this, &CameraDirector::ItemsMerged}, 0);
  CentralBus::Subscribe<ItemCompleteEvent>({this, &CameraDirector::ItemCompleted}, 0);
  subscribed_ = true;
}

void CameraDirector::OnDisable() {
  if (!subscribed_) return;
  CentralBus::Unsubscribe<LevelStartEvent>({this, &CameraDirector::LevelStarted}, 0);
  CentralBus::Unsubscribe<LevelDoneEvent>({this, &CameraDirector::LevelDone}, 0);
  CentralBus::Unsubscribe<MergeEvent>({this, &CameraDirector::ItemsMerged}, 0);
  CentralBus::Unsubscribe<ItemCompleteEvent>({this, &CameraDirector::ItemCompleted}, 0);
  subscribed_ = false;
}

bool CameraDirector::ReducedMotion() {
  const SaveGameManager* save = SaveGameManager::Instance();
  return save && save->Settings().reducedMotion;
}

void CameraDirector::Transition(const engine::VirtualCamera* camera, bool blend) {
  if (!camera) return;
  CameraTransitionEvent transition;
  transition.camera = camera->Owner().Name();
  transition.transition =
      blend ? CameraTransitionEvent::Transition::Blend : CameraTransitionEvent::Transition::Cut;
  CentralBus::Raise(transition);
}

void CameraDirector::Shake(const std::string& name) {
  if (ReducedMotion()) return;
  if (auto* shakes = Tovik::Base::SimpleCameraShakeManager::Instance()) shakes->Shake(name);
}

void CameraDirector::LevelStarted(LevelStartEvent&) {
  engine::Camera* camera = engine::Camera::Main();
  engine::VirtualCamera* play = playCamera.Get();
  if (!camera || !play) return;
  engine::SceneObject& eye = camera->Owner();
  engine::CameraBrain* brain = eye.GetComponent<engine::CameraBrain>();
  if (!brain) {
    brain = eye.AddComponent<engine::CameraBrain>();
    brain->defaultBlendTime = blendSeconds;
  }
  // The level's own camera says how its board is framed: the play camera takes that view.
  const engine::Transform& view = eye.GetTransform();
  play->GetTransform().SetPosition(view.Position());
  play->GetTransform().SetRotation(view.Rotation());
  play->fieldOfView = camera->fieldOfView;
  if (engine::VirtualCamera* intro = introCamera.Get(); intro && !ReducedMotion()) {
    intro->GetTransform().SetPosition(view.Position() + view.Right() * introOffset.x +
                                      view.Up() * introOffset.y + view.Forward() * introOffset.z);
    intro->GetTransform().SetRotation(view.Rotation());
    intro->fieldOfView = camera->fieldOfView;
    Transition(intro, false);
    Transition(play, true);
    return;
  }
  Transition(play, false);
}

void CameraDirector::LevelDone(LevelDoneEvent&) { Transition(finishCamera.Get(), !ReducedMotion()); }

void CameraDirector::ItemsMerged(MergeEvent&) { Shake(mergeShake); }

void CameraDirector::ItemCompleted(ItemCompleteEvent&) { Shake(finishShake); }
