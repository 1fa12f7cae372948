/*
 * Keeps one list of the enabled cameras of every world, and turns a camera's transform, lens
 * settings and target size into matrices and screen conversions. Enabling and disabling maintain
 * the list; the static lookups filter it by world on each call. The conversions share PixelSize(),
 * so they follow the target texture when there is one and the screen otherwise. Drawing is handed
 * to the world's Renderer.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

std::vector<Camera*> enabledCameras;  // every enabled camera of every world, in enable order
std::uint64_t nextEnableOrder = 1;

}  // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
  type.Field("fieldOfView", &Camera::fieldOfView).Range(1.0f, 179.0f);
  type.Field("nearClip", &Camera::nearClip).Range(0.001f, 1e6f);
  type.Field("farClip", &Camera::farClip).Range(0.01f, 1e7f);
  type.Field("depth", &Camera::depth);
  type.Field("clearColor", &Camera::clearColor);
  type.Field("clearMode", &Camera::clearMode);
  type.Field("main", &Camera::main);
}

// The list holds raw pointers, so a camera destroyed while still listed must leave it here;
// erasing one already gone does nothing.
Camera::~Camera() { std::erase(enabledCameras, this); }

void Camera::OnEnable() {
  // Enabling again takes a new, higher number, so the camera enabled last wins in Main().
  enableOrder_ = nextEnableOrder++;
  enabledCameras.push_back(this);
}

void Camera::OnDisable() { std::erase(enabledCameras, this); }

Camera* Camera::Main() {
  const World* world = World::Current();
  Camera* found = nullptr;
  for (Camera* camera : enabledCameras) {
    if (!camera->main || !world || camera->Owner().GetWorld() != world) continue;
    if (!found || camera->enableOrder_ > found->enableOrder_) found = camera;
  }
  return found;
}

std::vector<Camera*> Camera::AllEnabled() {
  std::vector<Camera*> cameras;
  if (World* world = World::Current()) CollectEnabled(*world, cameras);
  return cameras;
}

void Camera::CollectEnabled(const World& world, std::vector<Camera*>& out) {
  out.clear();
  for (Camera* camera : enabledCameras) {
    if (camera->Owner().GetWorld() != &world) continue;
    // Insertion keeps enable order among equal depths and, unlike a stable sort, needs no buffer.
    auto at = out.end();
    while (at != out.begin() && (*(at - 1))->depth > camera->depth) --at;
    // Depths end up ascending: with 0 and 5 in the list, another 0 steps back past the 5 and lands
    // after the first 0.
    out.insert(at, camera);
  }
}

glm::ivec2 Camera::PixelSize() const {
  if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
  return {Screen::Width(), Screen::Height()};
}

float Camera::Aspect() const {
  const glm::ivec2 size = PixelSize();
  return static_cast<float>(size.x) / static_cast<float>(std::max(1, size.y));
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale is fixed at 1, so a scaled object does not distort its camera's view.
  return glm::inverse(Math::Compose(t.Position(), t.Rotation(), glm::vec3(1.0f)));
}

glm::mat4 Camera::ProjectionMatrix() const {
  // Left-handed view space (+z ahead) into GL's clip space (depth -1 at near, +1 at far).
  const float nearPlane = std::max(nearClip, 1e-4f);
  // Equal planes would divide by zero in the projection; near 10 with far 5 gives a far plane of
  // 10.01.
  const float farPlane = std::max(farClip, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), Aspect(), nearPlane,
                               farPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  // The ray starts on the near plane, not at the camera's position.
  const glm::vec3 nearPoint = ScreenToWorldPoint({screen, std::max(nearClip, 1e-4f)});
  const glm::vec3 farPoint = ScreenToWorldPoint({screen, std::max(nearClip, 1e-4f) + 1.0f});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const glm::vec2 size = PixelSize();
  const glm::vec2 ndc = glm::vec2(screen) / size * 2.0f - 1.0f;
  const float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2.0f);
  // screen.z is depth along the camera's forward axis, not distance: at 90 degrees, the middle of
  // the top edge at depth 5 becomes (0, 5, 5).
  const glm::vec3 local{ndc.x * halfHeight * Aspect() * screen.z, ndc.y * halfHeight * screen.z, screen.z};
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec4 viewPoint = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * viewPoint;
  // In the camera's own plane w is 0 and cannot divide. Points behind get mirrored x and y,
  // recognisable by their negative z.
  if (std::abs(clip.w) < 1e-8f) return {0.0f, 0.0f, viewPoint.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const glm::vec2 size = PixelSize();
  return {(ndc + 1.0f) * 0.5f * size, viewPoint.z};
}

void Camera::Render() {
  World* world = Owner().GetWorld();
  if (!world) return;
  if (Renderer* renderer = world->FindService<Renderer>()) renderer->RenderCamera(*this);
}

}  // namespace engine
