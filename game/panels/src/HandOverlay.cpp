/*
 * Draws a hand on the UI that either acts out a merge between two objects or follows the player's
 * finger or mouse. ShowMove starts the looping act and StopMove ends it; OnUpdate picks the mode
 * each frame and passes a screen point and a pressed state to PlaceHand.
 */
#include "game/panels/HandOverlay.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "base/ui/UiManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void HandOverlay::Describe(engine::TypeBuilder<HandOverlay>& type) { type.Field("hand", &HandOverlay::hand); }

void HandOverlay::OnStart() {
  if (Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance()) {
    uiCam = engine::Ref<engine::Camera>(ui->Camera());
    uiCanvas = engine::Ref<engine::Canvas>(ui->Canvas());
  }
}

void HandOverlay::ShowMove(engine::SceneObject& from, engine::SceneObject& to, bool drag) {
  moveFrom_ = &from;
  moveTo_ = &to;
  moveDrags_ = drag;
  moveTime_ = 0.0f;
}

void HandOverlay::StopMove() {
  moveFrom_.Reset();
  moveTo_.Reset();
}

void HandOverlay::OnUpdate() {
  if (!hand.Get()) return;
  if (moveFrom_ && moveTo_) {
    const engine::Camera* eye = engine::Camera::Main();
    if (eye) {
      // Rest on the first, press it, travel, press the second, rest: fractions of the move.
      moveTime_ = std::fmod(moveTime_ + engine::Time::DeltaTime(), kMoveSeconds);
      const float t = moveTime_ / kMoveSeconds;
      // Both ends are projected anew each frame, so the hand stays on the objects when they or the
      // camera move.
      const glm::vec2 a{eye->WorldToScreenPoint(moveFrom_->GetTransform().Position())};
      const glm::vec2 b{eye->WorldToScreenPoint(moveTo_->GetTransform().Position())};
      // Travel runs from t = 0.3 to 0.65 and the next line smooths it: t = 0.3875 gives travel
      // 0.25 and eased 0.15625.
      const float travel = std::clamp((t - 0.3f) / 0.35f, 0.0f, 1.0f);
      const float eased = travel * travel * (3.0f - 2.0f * travel);
      // A drag stays pressed from 0.15 to 0.8, across the whole travel; a tap presses twice,
      // before leaving and after arriving.
      const bool pressed = (t >= 0.15f && t < 0.3f) || (moveDrags_ && t >= 0.15f && t < 0.8f) ||
                           (!moveDrags_ && t >= 0.7f && t < 0.82f);
      PlaceHand(glm::mix(a, b, eased), pressed);
      return;
    }
  }
  const std::vector<engine::InputFinger>& fingers = engine::Input::Fingers();
  const glm::vec2 screen = fingers.empty() ? engine::Input::PointerPosition() : fingers.front().position;
  // A finger lifted this frame is still in the list but no longer counts as down.
  const bool fingerDown = std::any_of(fingers.begin(), fingers.end(),
                                      [](const engine::InputFinger& f) { return !f.upThisFrame; });
  PlaceHand(screen, fingerDown || engine::Input::MouseButtonHeld(0));
}

// Needs a non-null hand, which OnUpdate checks first. Without a UI camera the screen point itself
// serves as the position, with z at 0.
void HandOverlay::PlaceHand(glm::vec2 screen, bool pressed) {
  engine::Animator* animator = hand.Get();
  glm::vec3 world{screen, 0.0f};
  if (engine::Camera* camera = uiCam.Get()) {
    const engine::Canvas* canvas = uiCanvas.Get();
    const float depth = canvas ? canvas->planeDistance : 0.0f;
    world = camera->ScreenToWorldPoint({screen, depth});
  }
  animator->GetTransform().SetPosition(world);
  animator->SetBool(kPressedParameter, pressed);
}
