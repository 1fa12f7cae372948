// UiRunner: the world's user-interface service: it lays out, touches and draws every canvas.
//
// Made by the first canvas that is enabled (world.Service<UiRunner>()). In the Input stage, right
// after the input state has taken the frame's events, it lays out the canvases (keeping the
// transforms of UI objects at their rectangles' pivots) and turns the fingers into button presses
// and clicks (see Button.h). In the renderer's overlay stage it lays out again and draws each
// canvas in one batch, in hierarchy order, with alpha blending and no depth test. Touch order:
// overlay canvases over camera canvases, higher sortingOrder first, later in the hierarchy first;
// within a canvas, later-drawn graphics first. Every click a finger makes is also announced by
// onButtonClicked, after the button's own onClick, for feedback that every button shares (a click
// sound) without each button naming it. It is also the world's answer to ScreenUi: a point is UI
// when a raycast-target graphic, active and enabled on an active canvas, lies under it (a see-through
// one too: an invisible raycast target is how a panel blocks the game behind it), so the touch
// package leaves fingers that go down there to the UI. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/BindableEvent.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/ScreenUi.h"
#include "engine/core/World.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/RenderPass.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button;
class Camera;
class Canvas;
class Material;
class Mesh;
class Renderer;
class UiGraphic;
class InputState;
struct MeshVertex;

class UiRunner : public WorldService, public ScreenUiQuery {
 public:
  /// Joins the world's Input stage (after the input state) and the renderer's overlay stage, and
  /// answers the world's ScreenUi until it is destroyed.
  explicit UiRunner(World& world);
  ~UiRunner() override;
  UiRunner(const UiRunner&) = delete;
  UiRunner& operator=(const UiRunner&) = delete;

  /// Places every active canvas and the transforms of its UI objects now.
  void Layout();
  /// The raycast-target graphics under a screen point (pixels), topmost first.
  std::vector<UiGraphic*> RaycastAll(glm::vec2 screen) const;
  /// The topmost raycast-target graphic under a screen point, or null.
  UiGraphic* RaycastTop(glm::vec2 screen) const;
  /// True when a raycast-target graphic is under the screen point: the touch there is the UI's.
  bool IsUiAt(glm::vec2 screen) const override { return RaycastTop(screen) != nullptr; }
  /// The interactable button that a touch at the screen point would press, or null.
  Button* ButtonAt(glm::vec2 screen) const;

  /// Raised after each button clicked by a finger, once its own onClick has run.
  BindableEvent<> onButtonClicked;

  /// The batch of one canvas as mesh vertices (positions in pixels for an overlay, world space for
  /// a camera canvas; colour in normal and uv.x), in drawing order.
  void BuildBatch(Canvas& canvas, std::vector<MeshVertex>& vertices,
                  std::vector<std::uint32_t>& indices) const;

 private:
  void OnInput();
  void Draw(const RenderView& view, PassDrawer& drawer);
  /// The active canvases, topmost last (drawing order).
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  /// The same into `canvases` (cleared first).
  void CanvasesInDrawOrder(std::vector<Canvas*>& canvases) const;

  World& world_;
  InputState& input_;
  Renderer& renderer_;
  ScreenUi& screenUi_;
  int inputHook_ = 0;
  int pass_ = 0;
  std::unordered_map<std::int64_t, Ref<Button>> presses_;  // by finger id
  std::vector<Ref<Button>> shownPressed_;
  // What every frame's layout and drawing reuse, so that a steady frame allocates nothing.
  mutable ComponentCache<Canvas> canvases_;  // the world's, in hierarchy order
  std::vector<Canvas*> drawOrder_;
  std::vector<Camera*> cameras_;
  mutable UiMeshBuilder builder_;  // one graphic's geometry at a time
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool materialMissing_ = false;
};

}  // namespace engine
