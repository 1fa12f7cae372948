#include "engine/outline/OutlineRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/mesh/Mesh.h"
#include "engine/outline/Outline.h"
#include "engine/outline/src/SmoothNormals.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr const char* kWidthProperty = "uOutlineWidth";
constexpr const char* kViewportProperty = "uOutlineViewport";

std::uint64_t Key(const Object& object) {
  return (static_cast<std::uint64_t>(object.Id().index) << 32) | object.Id().generation;
}

bool Drawable(const MeshRenderer& r) {
  return r.IsActiveAndEnabled() && r.mesh && !r.mesh->Indices().empty();
}

// Steps 1 and 4: the silhouette (or the ring) into the bit, or out of it again, seen or not.
DrawState StencilOnly(StencilOp op) {
  DrawState state;
  state.depthTest = false;
  state.depthWrite = false;
  state.colorWrite = false;
  state.cull = CullMode::Off;
  state.stencil.enabled = true;
  state.stencil.func = CompareFunc::Always;
  state.stencil.ref = static_cast<int>(OutlineRunner::kStencilBit);
  state.stencil.readMask = OutlineRunner::kStencilBit;
  state.stencil.writeMask = OutlineRunner::kStencilBit;
  state.stencil.fail = op;
  state.stencil.depthFail = op;
  state.stencil.pass = op;
  return state;
}

// Step 2: where the bit is clear, and setting it, so that no pixel of the ring is blended twice.
DrawState RingState() {
  DrawState state;
  state.depthWrite = false;
  state.blend = BlendMode::Alpha;
  state.cull = CullMode::Off;  // the grown back faces make the ring around the silhouette
  state.stencil.enabled = true;
  state.stencil.func = CompareFunc::NotEqual;
  state.stencil.ref = static_cast<int>(OutlineRunner::kStencilBit);
  state.stencil.readMask = OutlineRunner::kStencilBit;
  state.stencil.writeMask = OutlineRunner::kStencilBit;
  state.stencil.pass = StencilOp::Replace;
  return state;
}

// Step 3: over the object's own visible surface, as the opaque pass drew it.
DrawState FillState() {
  DrawState state;
  state.depthWrite = false;
  state.blend = BlendMode::Alpha;
  return state;
}

// The pixels the renderers and a ring of `width` pixels around them can cover: their bounds
// projected, grown by the ring and a pixel of rounding; the whole viewport when a corner lies
// behind the eye.
glm::ivec4 ScreenBox(const std::vector<MeshRenderer*>& renderers, const RenderView& view, float width) {
  const glm::ivec4 whole = view.viewport;
  const glm::mat4 toClip = view.projection * view.view;
  glm::vec2 low(1e30f), high(-1e30f);
  for (const MeshRenderer* r : renderers) {
    const MeshBounds& b = r->mesh->Bounds();
    const glm::mat4 m = toClip * r->GetTransform().LocalToWorld();
    for (int i = 0; i < 8; ++i) {
      const glm::vec4 clip = m * glm::vec4((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                           (i & 4) ? b.max.z : b.min.z, 1.0f);
      if (clip.w <= 1e-4f) return whole;
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      low = glm::min(low, ndc);
      high = glm::max(high, ndc);
    }
  }
  const glm::vec2 size(static_cast<float>(whole.z), static_cast<float>(whole.w));
  const float grow = std::ceil(std::max(width, 0.0f)) + 2.0f;
  const glm::vec2 from = glm::max((low * 0.5f + 0.5f) * size - grow, glm::vec2(0.0f));
  const glm::vec2 to = glm::min((high * 0.5f + 0.5f) * size + grow, size);
  if (to.x <= from.x || to.y <= from.y) return {whole.x, whole.y, 0, 0};
  const glm::ivec2 a(glm::floor(from)), c(glm::ceil(to));
  return {whole.x + a.x, whole.y + a.y, c.x - a.x, c.y - a.y};
}

}  // namespace

OutlineRunner::OutlineRunner(World& world) : renderer_(&world.Service<Renderer>()) {
  pass_ = renderer_->AddPass(RenderPassStage::AfterOpaque,
                             [this](const RenderView& view, PassDrawer& drawer) { Draw(view, drawer); });
}

OutlineRunner::~OutlineRunner() { renderer_->RemovePass(pass_); }

void OutlineRunner::Add(Outline& outline) {
  if (std::find(outlines_.begin(), outlines_.end(), &outline) == outlines_.end())
    outlines_.emplace_back(&outline);
}

void OutlineRunner::Remove(Outline& outline) {
  std::erase_if(outlines_, [&outline](const Ref<Outline>& o) { return !o || o == &outline; });
}

void OutlineRunner::Draw(const RenderView& view, PassDrawer& drawer) {
  std::erase_if(outlines_, [](const Ref<Outline>& o) { return !o; });
  shellMaterial_.SetVector(kViewportProperty, glm::vec4(static_cast<float>(view.viewport.z),
                                                        static_cast<float>(view.viewport.w), 0, 0));
  std::vector<MeshRenderer*>& drawable = drawable_;
  for (const Ref<Outline>& ref : outlines_) {
    Outline* outline = ref.Get();
    if (!outline || !outline->IsActiveAndEnabled()) continue;
    drawable.clear();
    bool dead = false;
    for (const Ref<MeshRenderer>& r : outline->Renderers()) {
      MeshRenderer* renderer = r.Get();
      dead = dead || !renderer;
      if (renderer && Drawable(*renderer)) drawable.push_back(renderer);
    }
    // Only a list with a destroyed renderer in it is tidied (which costs a pass and an index).
    if (dead) outline->DropDestroyedRenderers();
    if (!drawable.empty()) DrawOutline(*outline, drawable, view, drawer);
  }
  // Copies of meshes that are gone are dropped; the renderer frees their GPU side with them.
  std::erase_if(smoothMeshes_, [](const auto& entry) { return entry.second.source.expired(); });
}

void OutlineRunner::DrawOutline(Outline& outline, const std::vector<MeshRenderer*>& renderers,
                                const RenderView& view, PassDrawer& drawer) {
  const OutlineFront& front = outline.front;
  const bool ring = front.width > 0.0f && front.color.a > 0.0f && ShellShader();
  if (ring) {
    shellMaterial_.shader = shellShader_;
    shellMaterial_.color = front.color;
    shellMaterial_.SetFloat(kWidthProperty, 0.0f);
    for (MeshRenderer* r : renderers)
      drawer.DrawMesh(*r->mesh, shellMaterial_, r->GetTransform().LocalToWorld(),
                      StencilOnly(StencilOp::Replace));
    shellMaterial_.SetFloat(kWidthProperty, front.width);
    for (MeshRenderer* r : renderers)
      drawer.DrawMesh(SmoothMeshFor(r->mesh), shellMaterial_, r->GetTransform().LocalToWorld(), RingState());
  }
  // The empty fill leaves the object as it is: drawing it would cost a draw and show nothing.
  if (front.fill.shader && front.fill.shader->AssetPath() != Outline::kEmptyFillShader) {
    fillMaterial_.shader = front.fill.shader;
    fillMaterial_.color = front.fill.color;
    for (MeshRenderer* r : renderers)
      drawer.DrawMesh(*r->mesh, fillMaterial_, r->GetTransform().LocalToWorld(), FillState());
  }
  if (ring) {
    // One clear of the bit over the screen box of silhouette and ring, rather than drawing both
    // again: the ring may not cover the whole silhouette (a concave shape grows unevenly).
    drawer.ClearStencil(kStencilBit, ScreenBox(renderers, view, front.width));
  }
}

const Mesh& OutlineRunner::SmoothMeshFor(const std::shared_ptr<Mesh>& mesh) {
  SmoothMesh& entry = smoothMeshes_[Key(*mesh)];
  if (!entry.copy || entry.revision != mesh->Revision() || entry.source.lock() != mesh) {
    entry.source = mesh;
    entry.revision = mesh->Revision();
    entry.copy = outline::MakeSmoothNormalCopy(*mesh);
  }
  return *entry.copy;
}

std::shared_ptr<Shader> OutlineRunner::ShellShader() {
  if (!shellShaderTried_) {
    shellShaderTried_ = true;
    if (Assets* assets = Assets::Current()) {
      shellShader_ = assets->Load<Shader>(kShellShader);
    } else {
      Log::Error(std::string("OutlineRunner::Draw(): no asset cache to load ") + kShellShader +
                 " from; no rings");
    }
  }
  return shellShader_;
}

}  // namespace engine
