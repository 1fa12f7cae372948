// Camera brain: sits on the real camera's object and shows the live virtual camera on it.
//
// Every frame, after every OnLateUpdate (so after the movers of the frame; see CameraBrainRunner),
// the brain picks the live camera among the candidates of its world (highest priority, ties to the
// most recently activated), updates that camera's state and places its own transform (and the
// field of view of an engine Camera on its object) there. When the live camera changes, the brain
// blends from the pose it was showing to the new camera over `defaultBlendTime` seconds shaped by
// `defaultBlendEase`; the frame of the change already counts towards the blend. A blend time of 0,
// or the very first camera the brain shows, switches at once. With no candidate the real camera
// stays where it is. Times are seconds of game time. Main thread only.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/CameraPose.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
  M3D_TYPE(CameraBrain, Component)

 public:
  static void Describe(TypeBuilder<CameraBrain>& type);

  float defaultBlendTime = 1.0f;  // seconds; 0 cuts
  Ease defaultBlendEase = Ease::InOutSine;

  /// The camera shown (or blended to) since the last update, or null.
  VirtualCamera* LiveCamera() const { return live_.Get(); }
  /// The blend in progress, if any.
  const std::optional<CameraBlend>& ActiveBlend() const { return blend_; }
  /// Replaces the blend in progress; none ends it, and the live camera is shown as it is at once.
  void SetActiveBlend(std::optional<CameraBlend> blend);
  bool IsBlending() const { return blend_.has_value(); }
  /// The pose last placed on the real camera.
  const CameraPose& ShownPose() const { return shown_; }

  /// Re-evaluates the live camera and places the real camera now, outside the frame's own update;
  /// no time passes (a blend started by it stands at its beginning).
  void UpdateNow() { Step(0.0f); }
  /// One regular update of `deltaTime` seconds; the brains' runner calls it once per frame.
  void Step(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  VirtualCamera* PickLive() const;
  void Show(const CameraPose& pose);

  Ref<VirtualCamera> live_;
  std::optional<CameraBlend> blend_;
  CameraPose shown_;
  bool hasShown_ = false;
};

}  // namespace engine
