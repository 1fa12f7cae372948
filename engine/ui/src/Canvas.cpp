#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRunner.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
  type.Field("mode", &Canvas::mode);
  type.Field("worldCamera", &Canvas::worldCamera);
  type.Field("planeDistance", &Canvas::planeDistance).Range(0.0001f, 100000.0f);
  type.Field("scaleMode", &Canvas::scaleMode);
  type.Field("scaleFactor", &Canvas::scaleFactor).Range(0.0001f, 10000.0f);
  type.Field("referenceResolution", &Canvas::referenceResolution);
  type.Field("match", &Canvas::match).Range(0.0f, 1.0f);
  type.Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::OnEnable() {
  // The runner does the layout, the touches and the drawing of every canvas of the world.
  if (World* world = Owner().GetWorld()) world->Service<UiRunner>();
}

Camera* Canvas::RenderCamera() const { return mode == CanvasMode::CameraSpace ? worldCamera.Get() : nullptr; }

bool Canvas::IsCameraSpace() const { return RenderCamera() != nullptr; }

glm::vec2 Canvas::PixelSize() const {
  if (Camera* camera = RenderCamera()) return glm::vec2(camera->PixelSize());
  return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::Scale() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  const glm::vec2 pixels = PixelSize();
  const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
  // Blending the logarithms keeps a screen twice as wide and half as tall at the same scale.
  const float byWidth = std::log2(pixels.x / reference.x);
  const float byHeight = std::log2(pixels.y / reference.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * t);
}

glm::vec2 Canvas::Size() const { return PixelSize() / Scale(); }

glm::vec3 Canvas::ScreenToCanvasPlane(glm::vec2 screen) const {
  if (Camera* camera = RenderCamera()) return camera->ScreenToWorldPoint({screen, planeDistance});
  return {screen, 0.0f};
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const {
  if (IsCameraSpace()) {
    const glm::vec3 local = GetTransform().InverseTransformPoint(ScreenToCanvasPlane(screen));
    return glm::vec2(local) + Size() * 0.5f;
  }
  return screen / Scale();
}

void Canvas::PlaceTransform() {
  Transform& t = GetTransform();
  if (Camera* camera = RenderCamera()) {
    const Transform& eye = camera->GetTransform();
    const float halfHeight = planeDistance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float worldPerUnit = 2.0f * halfHeight / Size().y;
    t.SetPositionAndRotation(eye.Position() + eye.Forward() * planeDistance, eye.Rotation());
    // The plane's size is in world units whatever the canvas hangs under (a camera canvas kept
    // under the UI manager's overlay canvas must not take on the overlay's pixel scale).
    const glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1.0f);
    t.SetLocalScale(glm::vec3(worldPerUnit) / parentScale);
    return;
  }
  // Uniform, so that a canvas below this one can divide it out exactly.
  const float scale = Scale();
  t.SetPositionAndRotation(glm::vec3(PixelSize() * 0.5f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(scale));
}

}  // namespace engine
