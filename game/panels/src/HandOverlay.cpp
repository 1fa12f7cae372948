#include "game/panels/HandOverlay.h"

#include <algorithm>

#include "base/ui/UiManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

void HandOverlay::Describe(engine::TypeBuilder<HandOverlay>& type) { type.Field("hand", &HandOverlay::hand); }

void HandOverlay::OnStart() {
  if (Tovik::Base::UiManager* ui = Tovik::Base::UiManager::Instance()) {
    uiCam = engine::Ref<engine::Camera>(ui->Camera());
    uiCanvas = engine::Ref<engine::Canvas>(ui->Canvas());
  }
}

void HandOverlay::OnUpdate() {
  engine::Animator* animator = hand.Get();
  if (!animator) return;
  const std::vector<engine::InputFinger>& fingers = engine::Input::Fingers();
  const glm::vec2 screen = fingers.empty() ? engine::Input::PointerPosition() : fingers.front().position;

  glm::vec3 world{screen, 0.0f};
  if (engine::Camera* camera = uiCam.Get()) {
    const engine::Canvas* canvas = uiCanvas.Get();
    const float depth = canvas ? canvas->planeDistance : 0.0f;
    world = camera->ScreenToWorldPoint({screen, depth});
  }
  animator->GetTransform().SetPosition(world);

  const bool fingerDown = std::any_of(fingers.begin(), fingers.end(),
                                      [](const engine::InputFinger& f) { return !f.upThisFrame; });
  animator->SetBool(kPressedParameter, fingerDown || engine::Input::MouseButtonHeld(0));
}
