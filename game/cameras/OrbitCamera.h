// OrbitCamera: makes the camera it sits on orbit a target under the mouse.
//
// Holding the right mouse button and moving the mouse turns the camera around `target` ("Mouse X"
// turns the yaw by axis x xSpeed x 0.035 per frame; "Mouse Y" turns the pitch by axis x ySpeed x
// -0.045, so moving up lowers it, kept within [yMinLimit, yMaxLimit]); the scroll wheel moves it
// nearer (forward) or farther by axis x scrollSensitivity, kept within [distanceMin, distanceMax].
// The factors apply per frame, with no time scaling. The pose: rotation Euler(pitch, yaw, 0), position
// target + rotation x (0, 0, -distance), so the camera looks at the target from `distance` behind.
//
// Code may ask for a smooth turn (SetTargetAngels): every frame from then on the yaw and the pitch
// each move a tenth of the shorter way to the asked angles (pitch limits not applied), until mouse
// input (right button held or the wheel turned) clears the request after that frame's step, or a new
// request replaces it. SetTargetDistance jumps to a distance at once, without the limits.
//
// Lifecycle: the first orbit camera created becomes Instance(); another one created while that one
// lives destroys its own scene object. Before its first frame it reads yaw and pitch from the
// transform's Euler angles (in [0, 360): a camera tilted up by 10 starts at pitch 350, which stays
// until the first drag clamps it), freezes the rotation of a rigid body on its object, places the
// camera and sets the global time scale to 1. Without a target input is ignored. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class OrbitCamera : public engine::Component {
  M3D_TYPE(OrbitCamera, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<OrbitCamera>& type);

  engine::Ref<engine::SceneObject> target;  // the object orbited
  float distance = 10.0f;                   // metres from the target
  float scrollSensitivity = 200.0f;         // distance per unit of the scroll axis
  float xSpeed = 250.0f;                    // yaw speed factor
  float ySpeed = 120.0f;                    // pitch speed factor
  float yMinLimit = -20.0f;                 // lowest pitch, degrees
  float yMaxLimit = 80.0f;                  // highest pitch, degrees
  float distanceMin = 3.0f;                 // nearest distance reachable by scrolling
  float distanceMax = 15.0f;                // farthest distance reachable by scrolling

  /// The first orbit camera created (null once it is gone).
  static OrbitCamera* Instance() { return instance_.Get(); }

  /// Sets the distance at once (no limits) and re-places the camera.
  void SetTargetDistance(float targetDistance);
  /// Asks for a smooth turn to angels.x = yaw, angels.y = pitch (degrees), from the next frame on.
  void SetTargetAngels(glm::vec2 angels);
  /// Switches the component on or off; while off nothing moves the camera.
  void ToggleEnabled();
  /// Reads the mouse and re-places the camera; without input it does nothing unless forced.
  void UpdatePosition(bool forceRecalculate = false);

  /// Current yaw and pitch, degrees.
  float Yaw() const { return x_; }
  float Pitch() const { return y_; }
  /// The requested turn, if one is under way.
  const std::optional<glm::vec2>& TargetAngels() const { return targetAngels_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  /// Wraps an angle below -360 or above 360 once, then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);
  /// Places the camera from yaw, pitch and distance (the caller checks the target).
  void ApplyPose();
  void TurnTowardsTarget();

  static inline engine::Ref<OrbitCamera> instance_;
  float x_ = 0.0f;  // yaw, degrees
  float y_ = 0.0f;  // pitch, degrees
  std::optional<glm::vec2> targetAngels_;
};
