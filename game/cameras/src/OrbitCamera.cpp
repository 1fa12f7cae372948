/*
 * Places a camera on a sphere around a target, from a yaw (x_), a pitch (y_) and a distance. Each
 * update either lets the mouse change these values or, while target angles are set, eases towards
 * those angles until the mouse is used. Both paths end in ApplyPose, which needs a target, so its
 * callers check for one first.
 */
#include "game/cameras/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"

namespace {
// Holding the secondary button turns the camera.
constexpr int kTurnButton = engine::MouseButton::Right;

bool MouseInput() {
  return engine::Input::MouseButtonHeld(kTurnButton) || engine::Input::Axis("Mouse ScrollWheel") != 0.0f;
}

// Clamps like std::clamp, but stays defined when data gives a minimum above the maximum.
float Limit(float value, float min, float max) { return std::min(std::max(value, min), max); }

// The signed shorter way from `from` to `to`, in degrees within (-180, 180].
float ShorterWay(float from, float to) {
  float d = to - from;
  // Rounding can turn a tiny negative difference into a full 360; the clamp keeps it in range and
  // the next line makes it 0.
  d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
}  // namespace

void OrbitCamera::Describe(engine::TypeBuilder<OrbitCamera>& type) {
  type.Field("target", &OrbitCamera::target);
  type.Field("distance", &OrbitCamera::distance);
  type.Field("scrollSensitivity", &OrbitCamera::scrollSensitivity);
  type.Field("xSpeed", &OrbitCamera::xSpeed);
  type.Field("ySpeed", &OrbitCamera::ySpeed);
  type.Field("yMinLimit", &OrbitCamera::yMinLimit);
  type.Field("yMaxLimit", &OrbitCamera::yMaxLimit);
  type.Field("distanceMin", &OrbitCamera::distanceMin);
  type.Field("distanceMax", &OrbitCamera::distanceMax);
  type.Method("SetTargetDistance", &OrbitCamera::SetTargetDistance);
  type.Method("ToggleEnabled", &OrbitCamera::ToggleEnabled);
}

void OrbitCamera::OnCreate() {
  // The first live instance stays; a later one destroys its whole object, not just this component.
  if (!instance_.Get()) {
    instance_ = engine::Ref<OrbitCamera>(this);
  } else if (instance_.Get() != this) {
    Owner().Destroy();
  }
}

void OrbitCamera::OnStart() {
  const glm::vec3 euler = GetTransform().EulerAngles();
  // Yaw is the turn about the y axis and pitch the one about x, hence the crossed names.
  x_ = euler.y;
  y_ = euler.x;
  if (auto* body = Owner().GetComponent<engine::RigidBody>()) body->SetFreezeRotation(true);
  // Forced, because without mouse input the camera would otherwise not be placed around its target
  // yet.
  UpdatePosition(true);
  engine::Time::SetTimeScale(1.0f);
}

void OrbitCamera::OnUpdate() {
  if (targetAngels_) {
    TurnTowardsTarget();
  } else {
    UpdatePosition(false);
  }
}

void OrbitCamera::SetTargetDistance(float targetDistance) {
  distance = targetDistance;
  UpdatePosition(true);
}

void OrbitCamera::SetTargetAngels(glm::vec2 angels) { targetAngels_ = angels; }

void OrbitCamera::ToggleEnabled() { SetEnabled(!Enabled()); }

void OrbitCamera::UpdatePosition(bool forceRecalculate) {
  if (!target) return;
  const bool turning = engine::Input::MouseButtonHeld(kTurnButton);
  const float scroll = engine::Input::Axis("Mouse ScrollWheel");
  if (!forceRecalculate && !turning && scroll == 0.0f) return;
  if (turning) {
    x_ += engine::Input::Axis("Mouse X") * xSpeed * 0.035f;
    // The negative factor lowers the pitch when the mouse axis is positive.
    y_ = ClampAngle(y_ + engine::Input::Axis("Mouse Y") * ySpeed * -0.045f, yMinLimit, yMaxLimit);
  }
  // Scrolling forward moves closer: distance 10, scroll 0.1 and sensitivity 5 give 9.5, if the
  // limits allow it.
  if (scroll != 0.0f) distance = Limit(distance - scroll * scrollSensitivity, distanceMin, distanceMax);
  ApplyPose();
}

void OrbitCamera::TurnTowardsTarget() {
  // Each update covers a tenth of the way left: 100 degrees shrink to 90, then to 81.
  x_ += ShorterWay(x_, targetAngels_->x) * 0.1f;
  y_ += ShorterWay(y_, targetAngels_->y) * 0.1f;
  // A turn is asked for with a target in mind; without one there is nothing to place around.
  if (target) ApplyPose();
  // Only mouse input ends the turn, not arrival. This update's step is already applied, so the
  // mouse takes over from the next one.
  if (MouseInput()) targetAngels_.reset();
}

void OrbitCamera::ApplyPose() {
  const glm::quat rotation = engine::Math::FromEuler({y_, x_, 0.0f});
  engine::Transform& t = GetTransform();
  t.SetRotation(rotation);
  // With no rotation and distance 10, the camera sits at the target's position plus (0, 0, -10).
  t.SetPosition(target->GetTransform().Position() + rotation * glm::vec3(0.0f, 0.0f, -distance));
}

// Takes off one full turn at most before limiting: with limits -20 and 80, an angle of 370 becomes
// 10 instead of stopping at 80.
float OrbitCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Limit(angle, min, max);
}
