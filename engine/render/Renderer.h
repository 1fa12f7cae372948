// Renderer: the world's forward renderer, a world service that draws at the frame's Render stage.
//
// Until a GL context is attached it is the null renderer: the Render stage draws nothing, while
// cameras, materials and debug lines work as ever (headless runs and most tests). With a context
// (made current by the platform's window and attached with AttachContext), every frame draws each
// enabled camera in depth order: the light's shadow map, the opaque mesh renderers, the passes of
// other packages (after opaque, transparent, overlay) and the debug lines. GL objects are cached
// per mesh and per shader and rebuilt when their Revision() changes. Culling: front faces wind
// clockwise (see engine/mesh/Mesh.h); back faces are culled. The lit, shadow and line shaders
// come from assets/shaders through the current asset cache. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/GlContext.h"
#include "engine/render/RenderPass.h"

namespace engine {

class Camera;
class Shader;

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

 private:
  struct Gpu;
  struct Pass {
    int token;
    RenderPassStage stage;
    RenderPassFunction run;
  };
  World& world_;
  int hook_ = 0;
  std::vector<Pass> passes_;
  int nextPassToken_ = 1;
  std::unique_ptr<Gpu> gpu_;  // null: the null renderer
};

}  // namespace engine
