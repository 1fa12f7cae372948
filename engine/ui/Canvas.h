// Canvas: the root of a user interface, the surface its rectangles are laid out on and drawn to.
//
// Everything below the canvas's object that carries a UiRect is laid out inside the canvas's
// rectangle, and every Image and Text below it is drawn by the canvas, in hierarchy order (later
// siblings over earlier ones), in one batch, after every other drawing of the camera
// (RenderPassStage::Overlay). Canvas units: origin at the bottom-left corner, x right, y up; the
// canvas's size in units is its pixel size divided by its scale:
//   ConstantPixelSize   scale = scaleFactor pixels per unit;
//   ScaleWithScreenSize scale = blend of width / reference width and height / reference height,
//                       geometric, by `match` (0 follows the width, 1 the height), so a portrait
//                       layout made for the reference resolution fits any screen.
// Modes:
//   ScreenOverlay  drawn over the screen in pixels (size: engine::Screen); it draws in the last
//                  enabled camera of each target, so it shows once on screen and in a picture of a
//                  camera that draws alone into a render texture.
//   CameraSpace    a plane `planeDistance` metres ahead of `worldCamera`, filling its view (size:
//                  the camera's pixel size); drawn only by that camera. Without a world camera it
//                  acts as an overlay.
// The canvas drives its own object's transform (the centre of the canvas, in pixels or in world
// space, scaled to one unit per canvas unit), so world positions of UI elements mean something in
// both modes. Canvases draw and take touches in `sortingOrder` (higher over lower; overlays over
// camera canvases). A canvas below another canvas is a canvas of its own. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;

enum class CanvasMode { ScreenOverlay, CameraSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasMode> {
  static std::vector<std::string_view> Names() { return {"screenOverlay", "cameraSpace"}; }
};
template <>
struct EnumNames<CanvasScaleMode> {
  static std::vector<std::string_view> Names() { return {"constantPixelSize", "scaleWithScreenSize"}; }
};

class Canvas : public Component {
  M3D_TYPE(Canvas, Component)

 public:
  static void Describe(TypeBuilder<Canvas>& type);

  CanvasMode mode = CanvasMode::ScreenOverlay;
  Ref<Camera> worldCamera;      // CameraSpace: the camera that draws the canvas
  float planeDistance = 10.0f;  // CameraSpace: metres ahead of the camera
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;                         // ConstantPixelSize: pixels per unit
  glm::vec2 referenceResolution{1080.0f, 1920.0f};  // ScaleWithScreenSize
  float match = 0.5f;                               // 0: width, 1: height
  int sortingOrder = 0;

  /// True when the canvas is drawn in a camera's view plane (camera space with a camera).
  bool IsCameraSpace() const;
  /// The camera of a camera-space canvas, or null for an overlay.
  Camera* RenderCamera() const;
  /// The pixels the canvas covers: the screen, or its camera's target.
  glm::vec2 PixelSize() const;
  /// Pixels per canvas unit.
  float Scale() const;
  /// The canvas's rectangle size in canvas units (pixel size / scale), computed at each call.
  glm::vec2 Size() const;

  /// The world point of the canvas plane under a screen point (pixels, bottom-left origin): the
  /// point `planeDistance` ahead of the camera for a camera-space canvas, (x, y, 0) for an overlay.
  glm::vec3 ScreenToCanvasPlane(glm::vec2 screen) const;
  /// The canvas-unit point (bottom-left origin) under a screen point.
  glm::vec2 ScreenToCanvasPoint(glm::vec2 screen) const;

  /// Places the canvas's own transform at its centre (see above); the layout calls it.
  void PlaceTransform();

 protected:
  void OnEnable() override;
};

}  // namespace engine
