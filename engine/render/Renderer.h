// Renderer: the world's forward renderer, a world service that draws at the frame's Render stage.
//
// Until a GL context is attached it is the null renderer: the Render stage draws nothing, while
// cameras, materials and debug lines work as ever (headless runs and most tests). With a context
// (made current by the platform's window and attached with AttachContext), every frame draws the
// light's shadow map once (over the shadow casters only, see ShadowFit.h), then each enabled
// camera in depth order: the opaque mesh renderers that lie in its view (sorted by shader,
// material and mesh), the passes of other packages after opaque, the see-through mesh renderers
// (materials that blend) back to front within their sorting layer and order, the transparent and
// overlay passes, and the debug lines.
// The renderer keeps the list of enabled mesh renderers of its world (they join and leave it as
// they are enabled and disabled), so no frame walks the hierarchy. GL state is changed only where
// a draw needs it to differ; uniform locations are resolved once per shader. GL objects are cached
// per mesh and per shader and rebuilt when their Revision() changes; a mesh whose geometry changes
// again after its first upload (particles, the UI) is streamed into reused buffers. Culling: front
// faces wind clockwise (see engine/mesh/Mesh.h); back faces are culled, but for the materials
// marked doubleSided. The lit, shadow and line shaders come from assets/shaders through the
// current asset cache.
// The GL context, its liveness and the active render target (RenderTexture::SetActive) belong to
// this renderer's world: two worlds in one process do not see each other's. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/GlContext.h"
#include "engine/render/RenderPass.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class RenderTexture;
class Shader;

/// What the last drawn frame cost: draws issued, renderers left out by culling.
struct RenderStats {
  int drawCalls = 0;
  int culled = 0;
  int shadowDraws = 0;
};

class Renderer : public WorldService {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;

  /// Starts drawing with the GL context that is current now, of this kind.
  void AttachContext(GlApi api);
  /// Frees the GL objects (the context must still be current) and goes back to the null renderer.
  /// Detach before the window closes; a renderer destroyed while attached makes no GL call and
  /// leaves its objects to die with the context.
  void DetachContext();
  bool HasContext() const;

  /// Adds a pass run in every camera at `stage`; returns a token for RemovePass.
  int AddPass(RenderPassStage stage, RenderPassFunction pass);
  void RemovePass(int token);

  /// Draws one camera now into its target (what Camera::Render calls).
  void RenderCamera(Camera& camera);
  /// Draws every enabled camera in order (the Render stage).
  void RenderFrame();
  /// Compiles and links a shader for the attached context; false with the compiler's log in
  /// `log` (and an error) when it fails or there is no context.
  bool CompileShader(const Shader& shader, std::string* log = nullptr);
  /// Waits until the GPU has finished the drawing asked so far (benchmarks, pictures).
  void Finish();
  /// Counts of the last frame drawn by RenderFrame (zero on the null renderer).
  const RenderStats& Stats() const { return lastStats_; }

  /// The target that pictures read and drawing without a camera target goes to (null: the screen).
  const std::shared_ptr<RenderTexture>& ActiveTarget() const { return activeTarget_; }
  /// Makes `target` active and binds it when a context is attached (RenderTexture::SetActive).
  void SetActiveTarget(std::shared_ptr<RenderTexture> target);
  /// Something that lives exactly as long as the attached context (null without one): GL objects
  /// made under it keep a weak copy and free themselves only while it lives.
  std::shared_ptr<const void> ContextLife() const { return contextLife_; }
  GlApi Api() const { return api_; }
  /// The renderer whose context GL calls go to now: the one drawing, else the current world's;
  /// null when it has no context.
  static Renderer* Live();

  /// The sorting layers in drawing order (see-through draws of earlier layers go under later
  /// ones). A renderer's layer that is not in the list counts as "Default", which comes first
  /// when the list does not name it. The list starts as {"Default"}.
  void SetSortingLayers(std::vector<std::string> namesInDrawOrder);
  const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
  /// Where a layer of this name is drawn: its place in the list.
  int SortingLayerRank(std::string_view name) const;

  /// Called by MeshRenderer and Light as they are enabled and disabled.
  void Track(MeshRenderer& renderer);
  void Untrack(MeshRenderer& renderer);
  void Track(Light& light);
  void Untrack(Light& light);

 private:
  struct Gpu;
  struct Pass {
    int token;
    RenderPassStage stage;
    RenderPassFunction run;
  };
  void RunPasses(RenderPassStage stage, const RenderView& view, PassDrawer& drawer);
  Light* MainLight() const;

  World& world_;
  int hook_ = 0;
  std::vector<std::shared_ptr<Pass>> passes_;
  std::vector<std::shared_ptr<Pass>> runningPasses_;  // reused: passes may add or remove passes
  int nextPassToken_ = 1;
  int passDepth_ = 0;
  std::vector<MeshRenderer*> meshRenderers_;  // enabled ones, in the order they were enabled
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;  // reused by RenderFrame
  std::shared_ptr<RenderTexture> activeTarget_;
  std::vector<std::string> sortingLayers_{"Default"};
  std::shared_ptr<const void> contextLife_;
  GlApi api_ = GlApi::DesktopCore33;
  RenderStats lastStats_;
  std::unique_ptr<Gpu> gpu_;  // null: the null renderer
};

}  // namespace engine
