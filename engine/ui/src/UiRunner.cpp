/*
 * Runs the UI of a world: it lays out canvases, turns finger input into button clicks and draws
 * each canvas as one mesh. The constructor hooks two points of the frame. In the UiInput stage
 * OnInput lays out, finds the button under each finger and clicks it on release; in the Overlay
 * pass Draw lays out again and batches the canvases that belong to the view's camera. Hit tests
 * and drawing share CanvasesInDrawOrder and ForEachOnCanvas, with hits reversing the result, so
 * what is drawn last is touched first.
 */
#include "engine/ui/UiRunner.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputState.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

constexpr const char* kMaterialPath = "ui/canvas.json";

// Calls fn(object) for the active objects of a canvas in hierarchy order, leaving out the
// subtrees of canvases nested in it (they draw themselves).
template <class Fn>
void ForEachOnCanvas(SceneObject& object, bool isRoot, Fn&& fn) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.ActiveInHierarchy()) return;
  if (!isRoot && object.GetComponent<Canvas>()) return;
  fn(object);
  for (std::size_t i = 0; i < object.Children().size(); ++i)
    ForEachOnCanvas(*object.Children()[i], false, fn);
}

bool Live(const UiGraphic* g) { return g && g->IsActiveAndEnabled(); }

}  // namespace

UiRunner::UiRunner(World& world)
    : world_(world),
      input_(world.Service<InputState>()),
      renderer_(world.Service<Renderer>()),
      screenUi_(world.Service<ScreenUi>()) {
  // The input state, the renderer and the screen's UI service are made first, so they outlive this
  // service, and the input state's hook runs before ours within the Input stage.
  screenUi_.SetQuery(this);
  inputHook_ = world_.AddStageHook(FrameStage::UiInput, [this] { OnInput(); });
  pass_ = renderer_.AddPass(RenderPassStage::Overlay,
                            [this](const RenderView& view, PassDrawer& drawer) { Draw(view, drawer); });
  mesh_ = std::make_shared<Mesh>();
}

UiRunner::~UiRunner() {
  // The query, the hook and the pass all refer to this runner, two of them through lambdas that
  // capture it, so each is undone before the members go.
  screenUi_.Withdraw(this);
  world_.RemoveStageHook(inputHook_);
  renderer_.RemovePass(pass_);
}

std::vector<Canvas*> UiRunner::CanvasesInDrawOrder() const {
  std::vector<Canvas*> canvases;
  CanvasesInDrawOrder(canvases);
  return canvases;
}

void UiRunner::CanvasesInDrawOrder(std::vector<Canvas*>& canvases) const {
  auto drawnBefore = [](const Canvas* a, const Canvas* b) {
    const bool aOverlay = !a->IsCameraSpace(), bOverlay = !b->IsCameraSpace();
    // Camera-space canvases come before overlays whatever their sortingOrder, so overlays end up
    // on top.
    if (aOverlay != bOverlay) return bOverlay;
    // Strictly less, so equals never pass each other in the insertion below: orders 2, 0, 2 come
    // out as 0, the first 2, the second 2.
    return a->sortingOrder < b->sortingOrder;
  };
  canvases.clear();
  for (Canvas* c : canvases_.InWorld(world_)) {
    if (!c->IsActiveAndEnabled()) continue;
    // Insertion keeps hierarchy order among equals and, unlike a stable sort, needs no buffer.
    auto at = canvases.end();
    while (at != canvases.begin() && drawnBefore(c, *(at - 1))) --at;
    canvases.insert(at, c);
  }
}

void UiRunner::Layout() {
  // Canvases are placed in hierarchy order, a parent before its children, so a canvas kept under
  // another one divides out the parent's scale of this frame, not the last one's.
  for (Canvas* c : canvases_.InWorld(world_)) {
    if (c->IsActiveAndEnabled()) c->PlaceTransform();
  }
  CanvasesInDrawOrder(drawOrder_);
  for (Canvas* canvas : drawOrder_) {
    ForEachOnCanvas(canvas->Owner(), true, [](SceneObject& object) {
      UiRect* rect = object.GetComponent<UiRect>();
      // The canvas object itself is left alone, since PlaceTransform has already placed it.
      if (!rect || object.GetComponent<Canvas>()) return;
      Transform& t = object.GetTransform();
      // Someone moved the transform since the last layout: that move becomes the new position.
      if (rect->written_ && t.LocalPosition() != rect->writtenLocal_)
        rect->anchoredPosition += glm::vec2(t.LocalPosition() - rect->writtenLocal_);
      // A transform sits at its object's pivot point, so its local position is the difference of
      // two pivot points: ours at (130, 40) and the parent's at (100, 50) give (30, -10). A move
      // from x 10 to 15 has just added 5 to anchoredPosition.x, so with nothing else changed 15
      // comes out again.
      const SceneObject* parent = object.Parent();
      const glm::vec2 offset =
          UiRect::PivotPointOf(object) - (parent ? UiRect::PivotPointOf(*parent) : glm::vec2(0.0f));
      const glm::vec3 local{offset, t.LocalPosition().z};
      t.SetLocalPosition(local);
      // Read back from the transform instead of copied from local, so the next layout compares
      // like with like and does not take a difference in storage for a move.
      rect->writtenLocal_ = t.LocalPosition();
      rect->written_ = true;
    });
  }
}

std::vector<UiGraphic*> UiRunner::RaycastAll(glm::vec2 screen) const {
  std::vector<UiGraphic*> hits;
  std::vector<Canvas*> canvases = CanvasesInDrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    Canvas& canvas = **c;
    const glm::vec3 world = canvas.ScreenToCanvasPlane(screen);
    std::vector<UiGraphic*> onCanvas;
    ForEachOnCanvas(canvas.Owner(), true, [&](SceneObject& object) {
      for (UiGraphic* g : object.GetComponents<UiGraphic>()) {
        if (!Live(g) || !g->raycastTarget) continue;
        // The point is brought into the object's own space, where the rectangle is relative to the
        // pivot, so rotated or scaled objects are tested correctly.
        const glm::vec3 local = object.GetTransform().InverseTransformPoint(world);
        if (UiRect::LocalRectOf(object).Contains(glm::vec2(local))) onCanvas.push_back(g);
      }
    });
    // Collected in drawing order and appended backwards, which puts the frontmost graphic of the
    // frontmost canvas at the head of the list, where RaycastTop takes it.
    hits.insert(hits.end(), onCanvas.rbegin(), onCanvas.rend());
  }
  return hits;
}

UiGraphic* UiRunner::RaycastTop(glm::vec2 screen) const {
  std::vector<UiGraphic*> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

Button* UiRunner::ButtonAt(glm::vec2 screen) const {
  UiGraphic* top = RaycastTop(screen);
  if (!top) return nullptr;
  // The nearest button at or above the touched graphic takes the touch, or blocks it.
  for (SceneObject* o = &top->Owner(); o != nullptr; o = o->Parent()) {
    if (Button* b = o->GetComponent<Button>())
      return b->IsActiveAndEnabled() && b->interactable ? b : nullptr;
    // Tested after the button, so a button on the canvas object still counts, while one above a
    // nested canvas is not reached.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UiRunner::OnInput() {
  Layout();
  // The pressed look is rebuilt from nothing on each call, so a button whose finger left or
  // vanished loses it without a special case.
  for (Ref<Button>& shown : shownPressed_) {
    if (Button* b = shown.Get()) b->pressedVisual_ = false;
  }
  shownPressed_.clear();
  std::vector<Ref<Button>> clicked;
  for (const InputFinger& finger : input_.Fingers()) {
    // Down is handled before up, so a tap that begins and ends within one frame still clicks.
    if (finger.downThisFrame) {
      if (Button* b = ButtonAt(finger.position)) presses_[finger.id] = Ref<Button>(b);
    }
    auto press = presses_.find(finger.id);
    if (press == presses_.end()) continue;
    Button* b = press->second.Get();
    const bool usable = b && b->IsActiveAndEnabled() && b->interactable;
    // Sliding off the button drops the pressed look but keeps the press, so sliding back restores
    // it. A release clicks only over the button where the press began.
    const bool over = usable && ButtonAt(finger.position) == b;
    if (finger.upThisFrame) {
      presses_.erase(press);
      if (over) clicked.push_back(Ref<Button>(b));
    } else if (over) {
      b->pressedVisual_ = true;
      shownPressed_.push_back(Ref<Button>(b));
    }
  }
  // Presses of fingers that are no longer listed (a missed release) are forgotten.
  std::erase_if(presses_, [this](const auto& entry) {
    return std::none_of(input_.Fingers().begin(), input_.Fingers().end(),
                        [&](const InputFinger& f) { return f.id == entry.first; });
  });
  // Clicks wait until the loops over fingers and presses are done, so a handler cannot disturb
  // them. Each reference is looked up again because an earlier click may have destroyed a later
  // button.
  for (Ref<Button>& b : clicked) {
    if (Button* button = b.Get()) {
      button->Click();
      onButtonClicked.Invoke();
    }
  }
}

void UiRunner::BuildBatch(Canvas& canvas, std::vector<MeshVertex>& vertices,
                          std::vector<std::uint32_t>& indices) const {
  const float scale = canvas.Scale();
  ForEachOnCanvas(canvas.Owner(), true, [&](SceneObject& object) {
    for (const auto& component : object.Components()) {
      auto* g = dynamic_cast<UiGraphic*>(component.get());
      if (!Live(g)) continue;
      const UiRectangle rect = UiRect::LocalRectOf(object);
      const glm::mat4& toWorld = object.GetTransform().LocalToWorld();
      const Button* button = object.GetComponentInParent<Button>();
      // Only the button's target graphic takes the tint; other graphics below the button keep
      // their colours.
      const bool pressed = button && button->IsPressed() && button->TargetGraphic() == g;
      builder_.Clear();
      g->BuildGeometry(builder_, rect, scale, pressed ? button->pressedTint : glm::vec4(1.0f));
      // Builder indices start at 0 for each graphic, so they are shifted past the vertices already
      // in the batch: with 4 there, index 2 becomes 6.
      const auto base = static_cast<std::uint32_t>(vertices.size());
      for (const UiMeshBuilder::Vertex& v : builder_.Vertices()) {
        // Positions are baked into world space, which lets graphics with different transforms
        // share one mesh, drawn with an identity matrix.
        const glm::vec3 p = glm::vec3(toWorld * glm::vec4(v.position, 0.0f, 1.0f));
        const glm::vec4 c = glm::clamp(v.color, glm::vec4(0.0f), glm::vec4(1.0f));
        vertices.push_back({p, glm::vec3(0.0f, 0.0f, -1.0f), glm::vec2(0.0f), c});
      }
      for (std::uint32_t i : builder_.Indices()) indices.push_back(base + i);
    }
  });
}

void UiRunner::Draw(const RenderView& view, PassDrawer& drawer) {
  if (!material_ && !materialMissing_) {
    std::shared_ptr<Material> shared =
        Assets::Current() ? Assets::Current()->Load<Material>(kMaterialPath) : nullptr;
    if (!shared) {
      // Remembers the failure, so later draws neither retry the load nor log again.
      materialMissing_ = true;
      Log::Error(std::string("UiRunner: no canvas material ") + kMaterialPath + "; the UI is not drawn");
      return;
    }
    material_ = shared->Clone();  // its uniforms change per canvas
  }
  if (!material_ || !view.camera) return;

  // An overlay shows once per target: in the last enabled camera drawing into it.
  Camera* lastForTarget = nullptr;
  Camera::CollectEnabled(world_, cameras_);
  for (Camera* c : cameras_) {
    if (c->targetTexture == view.camera->targetTexture) lastForTarget = c;
  }

  // Laid out again because objects may have moved or changed since OnInput.
  Layout();
  DrawState state;
  // Without depth test and write, drawing order alone decides what covers what.
  state.depthTest = false;
  state.depthWrite = false;
  state.blend = BlendMode::Alpha;
  state.cull = CullMode::Off;
  CanvasesInDrawOrder(drawOrder_);
  for (Canvas* canvas : drawOrder_) {
    const bool overlay = !canvas->IsCameraSpace();
    if (overlay ? view.camera != lastForTarget : canvas->RenderCamera() != view.camera) continue;
    // BuildBatch appends and takes its index base from the list's size, so each canvas must start
    // with empty lists.
    vertices_.clear();
    indices_.clear();
    BuildBatch(*canvas, vertices_, indices_);
    if (indices_.empty()) continue;
    mesh_->ExchangeGeometry(vertices_, indices_);
    material_->SetFloat("uOverlay", overlay ? 1.0f : 0.0f);
    const glm::vec2 pixels = canvas->PixelSize();
    // Scale and offset that take 0..pixels to -1..1: at a width of 1000, pixel 500 gives 500 *
    // 0.002 - 1 = 0.
    material_->SetVector("uPixelToClip", {2.0f / pixels.x, 2.0f / pixels.y, -1.0f, -1.0f});
    drawer.DrawMesh(*mesh_, *material_, glm::mat4(1.0f), state);
  }
}

}  // namespace engine
