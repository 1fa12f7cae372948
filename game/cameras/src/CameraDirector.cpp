/*
 * Turns level and item events into camera transitions and shakes. When a level starts, a routine
 * copies the main camera's view into the play camera and raises CameraTransitionEvent; the
 * director itself switches no camera. OnUpdate then compares the screen size with the one stored
 * at the last copy, and after a change turns the camera brain off for a frame so that a new view
 * can be copied. The player's reduced-motion setting drops shakes and the intro and turns blends
 * into cuts.
 */
#include "game/cameras/CameraDirector.h"

#include "base/bus/CentralBus.h"
#include "base/cameras/SimpleCameraShakeManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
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
  // A second enable without a disable between must not subscribe again, or each merge would shake
  // the camera twice.
  if (!subscriptions_.empty()) return;
  subscriptions_.push_back(CentralBus::Subscribe<LevelStartEvent>({this, &CameraDirector::LevelStarted}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<LevelDoneEvent>({this, &CameraDirector::LevelDone}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<MergeEvent>({this, &CameraDirector::ItemsMerged}, 0));
  subscriptions_.push_back(
      CentralBus::Subscribe<ItemCompleteEvent>({this, &CameraDirector::ItemCompleted}, 0));
}

// Emptying the list also lets the next OnEnable get past its guard and subscribe afresh.
void CameraDirector::OnDisable() { subscriptions_.clear(); }

bool CameraDirector::ReducedMotion() {
  const SaveGameManager* save = SaveGameManager::Instance();
  // Without a save manager, motion counts as allowed.
  return save && save->Settings().reducedMotion;
}

void CameraDirector::Transition(const engine::VirtualCamera* camera, bool blend) {
  if (!camera) return;
  CameraTransitionEvent transition;
  // The event carries the name of the camera's object, not a pointer, so camera objects need
  // distinct names.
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
  // A level that starts while an earlier EnterLevel still waits for its frame must not leave two
  // of them running.
  StopAllRoutines();
  StartRoutine(EnterLevel());
}

engine::Routine CameraDirector::EnterLevel() {
  // The level's components start at the beginning of its first frame: its camera is framed then.
  co_await engine::NextFrame();
  engine::Camera* camera = engine::Camera::Main();
  engine::VirtualCamera* play = playCamera.Get();
  if (!camera || !play) co_return;
  engine::SceneObject& eye = camera->Owner();
  engine::CameraBrain* brain = eye.GetComponent<engine::CameraBrain>();
  if (!brain) {
    brain = eye.AddComponent<engine::CameraBrain>();
    // Only a brain added here gets blendSeconds; one already on the camera keeps its own blend
    // time.
    brain->defaultBlendTime = blendSeconds;
  }
  // OnUpdate does nothing until this is set, so no screen check runs before the first level has
  // its play view.
  brain_ = brain;
  reframing_ = false;
  TakePlayView(*camera);
  if (engine::VirtualCamera* intro = introCamera.Get(); intro && !ReducedMotion()) {
    const engine::Transform& view = eye.GetTransform();
    // The offset runs along the view's own axes: (0, 2, -5) puts the intro camera 2 up and 5
    // behind the play view, however that view is turned.
    intro->GetTransform().SetPosition(view.Position() + view.Right() * introOffset.x +
                                      view.Up() * introOffset.y + view.Forward() * introOffset.z);
    intro->GetTransform().SetRotation(view.Rotation());
    intro->fieldOfView = camera->fieldOfView;
    // The cut comes first so that the blend to the play camera has the intro view to start from.
    Transition(intro, false);
    Transition(play, true);
    co_return;
  }
  Transition(play, false);
}

void CameraDirector::TakePlayView(const engine::Camera& camera) {
  engine::VirtualCamera* play = playCamera.Get();
  if (!play) return;
  const engine::Transform& view = camera.GetTransform();
  play->GetTransform().SetPosition(view.Position());
  play->GetTransform().SetRotation(view.Rotation());
  play->fieldOfView = camera.fieldOfView;
  // Storing the size with the view marks this size as handled; otherwise OnUpdate would reframe
  // again and again.
  screen_ = {engine::Screen::Width(), engine::Screen::Height()};
}

void CameraDirector::OnUpdate() {
  engine::CameraBrain* brain = brain_.Get();
  if (!brain) return;
  if (reframing_) {
    // The level framed its camera for the new screen in the last frame's late update.
    reframing_ = false;
    // The play camera must hold the new view before the brain is enabled, as the brain would
    // otherwise take up the old one.
    if (engine::Camera* camera = brain->Owner().GetComponent<engine::Camera>()) TakePlayView(*camera);
    brain->SetEnabled(true);
    return;
  }
  if (screen_ != glm::ivec2(engine::Screen::Width(), engine::Screen::Height())) {
    reframing_ = true;
    // With the brain off, the level's own framing of the camera stands until the next update reads
    // it.
    brain->SetEnabled(false);
  }
}

void CameraDirector::LevelDone(LevelDoneEvent&) { Transition(finishCamera.Get(), !ReducedMotion()); }

void CameraDirector::ItemsMerged(MergeEvent&) { Shake(mergeShake); }

void CameraDirector::ItemCompleted(ItemCompleteEvent&) { Shake(finishShake); }
