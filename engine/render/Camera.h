// Camera: a view into the world from its object's pose, looking along its forward axis (+z) with
// +y up and +x right (our left-handed frame).
//
// The projection is a perspective of `fieldOfView` degrees from bottom to top of the picture, with
// the aspect of the target texture, or of the screen (engine::Screen) when there is none; it is
// the one place that converts our frame to GL's clip space. Screen points are pixels from the
// bottom-left corner of the target, y up. Enabled cameras render every frame in `depth` order
// (lower first, ties in enable order), each clearing as `clearMode` says. `main` marks the
// camera that game code means by "the camera" (Main()). targetTexture is runtime state, not data.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

/// What a camera clears before drawing.
enum class CameraClear { Color, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClear> {
  static std::vector<std::string_view> Names() { return {"color", "depthOnly", "nothing"}; }
};

class Camera : public Component {
  M3D_TYPE(Camera, Component)

 public:
  static void Describe(TypeBuilder<Camera>& type);
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;      // metres
  float farClip = 1000.0f;    // metres
  float depth = 0.0f;         // render order: lower first
  glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};
  CameraClear clearMode = CameraClear::Color;
  bool main = false;
  std::shared_ptr<RenderTexture> targetTexture;  // runtime only: null draws to the screen

  /// The most recently enabled camera of the current world that has `main` set, or null.
  static Camera* Main();
  /// The enabled cameras of the current world, in render order (depth, then enable order).
  static std::vector<Camera*> AllEnabled();
  /// The enabled cameras of `world`, in render order, into `out` (cleared first; no allocation
  /// once it has room).
  static void CollectEnabled(const World& world, std::vector<Camera*>& out);

  /// Width and height of what the camera draws into, in pixels.
  glm::ivec2 PixelSize() const;
  float Aspect() const;
  /// World to view space (left-handed, +z ahead of the camera).
  glm::mat4 ViewMatrix() const;
  /// View space to GL clip space.
  glm::mat4 ProjectionMatrix() const;

  /// The ray from the near plane through a screen point (pixels), in world space, unit direction.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  /// The world point at screen (x, y) and `z` metres ahead of the camera (along its forward axis).
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  /// The screen point of a world point: pixels, and z = metres ahead of the camera.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

  /// Draws this camera now into its target texture (or the screen); nothing on the null renderer.
  void Render();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t enableOrder_ = 0;
};

}  // namespace engine
