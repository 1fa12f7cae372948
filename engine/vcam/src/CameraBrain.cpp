/*
 * Drives the real camera from the virtual ones. Step picks the live camera, starts or drops a
 * blend if it changed, updates that camera's state and hands the resulting pose to Show, which
 * alone writes the transform, the lens and shown_. The next blend therefore starts from the pose
 * last shown.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrainRunner.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void CameraBrain::Describe(TypeBuilder<CameraBrain>& type) {
  type.Field("defaultBlendTime", &CameraBrain::defaultBlendTime).Range(0.0f, 60.0f);
  type.Field("defaultBlendEase", &CameraBrain::defaultBlendEase);
}

void CameraBrain::SetActiveBlend(std::optional<CameraBlend> blend) {
  blend_ = std::move(blend);
  if (!blend_) {
    if (VirtualCamera* live = live_.Get()) Show(live->State());
  }
}

VirtualCamera* CameraBrain::PickLive() const {
  World* world = Owner().GetWorld();
  CameraBrainRunner* runner = world ? world->FindService<CameraBrainRunner>() : nullptr;
  if (!runner) return nullptr;
  VirtualCamera* best = nullptr;
  runner->ForEachCamera([&](VirtualCamera& camera) {
    if (!camera.IsActiveAndEnabled()) return;
    if (!best || camera.priority > best->priority ||
        (camera.priority == best->priority && camera.ActivationOrder() > best->ActivationOrder())) {
      best = &camera;
    }
  });
  return best;
}

void CameraBrain::Step(float deltaTime) {
  VirtualCamera* live = PickLive();
  if (live != live_.Get()) {
    // The blend starts from what the real camera showed, so a change during a blend does not jump.
    if (live && hasShown_ && defaultBlendTime > 0.0f) {
      // Starts at 0, and the code below adds deltaTime in this same Step: with a 1 s blend and a
      // 0.1 s frame, the first pose shown is already at the eased value of 0.1.
      blend_ = CameraBlend{shown_, defaultBlendTime, 0.0f, defaultBlendEase};
    } else {
      blend_.reset();
    }
    live_ = Ref<VirtualCamera>(live);
  }
  if (!live) {
    // hasShown_ and shown_ survive this, so a camera that turns up later is blended to from the
    // last pose shown.
    blend_.reset();
    return;
  }
  live->UpdateState(deltaTime);
  if (blend_) {
    blend_->elapsed += deltaTime;
    if (blend_->Finished()) {
      blend_.reset();
    } else {
      Show(CameraPose::Lerp(blend_->from, live->State(), blend_->EasedFraction()));
      return;
    }
  }
  Show(live->State());
}

void CameraBrain::Show(const CameraPose& pose) {
  shown_ = pose;
  hasShown_ = true;
  GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* camera = Owner().GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::OnEnable() {
  if (World* world = Owner().GetWorld()) world->Service<CameraBrainRunner>().Add(*this);
}

void CameraBrain::OnDisable() {
  World* world = Owner().GetWorld();
  // FindService instead of Service, so that disabling a brain does not create a runner just to
  // leave it.
  if (CameraBrainRunner* runner = world ? world->FindService<CameraBrainRunner>() : nullptr)
    runner->Remove(*this);
}

}  // namespace engine
