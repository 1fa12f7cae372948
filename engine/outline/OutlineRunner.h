// The outline runner: the world service that draws every enabled outline into each camera.
//
// It adds one pass to the world's renderer (made if missing), after the opaque meshes. For each
// outline with drawable renderers, in the order the outlines were enabled:
//   1. mark: the renderers' silhouettes are written into one bit of the stencil (kStencilBit),
//      whole, with no depth test and no colour;
//   2. ring: the renderers, grown by the width in pixels along smoothed normals (kShellShader),
//      are drawn in the outline colour where the bit is not set, depth tested; each pixel takes
//      the colour once, so a translucent ring blends evenly. The ring is pulled towards the eye by the
//      distance that twice its width spans at the object's depth, so that the ground an object
//      stands on does not cut it where they touch;
//   3. fill: the renderers are drawn again with the fill shader and colour, blended by alpha, over
//      their own visible surface;
//   4. the bit is cleared again over the screen box of the renderers grown by the ring (one
//      clear, no draw).
// Only that bit of the stencil is touched, and it is left clear, so the pass works on screen and
// in render textures (both carry 8 stencil bits) beside other users of the stencil. A ring of
// width 0 or of alpha 0 skips steps 1, 2 and 4; a fill with no shader, or with the empty fill
// shader, skips step 3. On the null
// renderer nothing is drawn. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPass.h"

namespace engine {

class Mesh;
class MeshRenderer;
class Outline;
class Renderer;
class Shader;

class OutlineRunner : public WorldService {
 public:
  /// Asset path of the shader that draws the ring (internal to the package).
  static constexpr const char* kShellShader = "outline/shaders/shell.json";
  /// The stencil bit the outline pass borrows (and leaves clear).
  static constexpr std::uint32_t kStencilBit = 0x80;

  explicit OutlineRunner(World& world);
  ~OutlineRunner() override;

  /// Adds an enabled outline (its OnEnable calls this); adding it twice keeps one entry.
  void Add(Outline& outline);
  /// Takes an outline out (its OnDisable calls this).
  void Remove(Outline& outline);
  /// How many outlines are drawn each frame.
  int OutlineCount() const { return static_cast<int>(outlines_.size()); }

  /// Draws every enabled outline into one camera's view (the renderer's pass calls it).
  void Draw(const RenderView& view, PassDrawer& drawer);

 private:
  struct SmoothMesh {
    std::weak_ptr<Mesh> source;
    std::uint64_t revision = 0;
    std::shared_ptr<Mesh> copy;
  };

  void DrawOutline(Outline& outline, const std::vector<MeshRenderer*>& renderers, const RenderView& view,
                   PassDrawer& drawer);
  /// The smoothed copy of a renderer's mesh, made or rebuilt when the mesh changed.
  const Mesh& SmoothMeshFor(const std::shared_ptr<Mesh>& mesh);
  /// The ring shader, loaded on first use; null (with one error) when it cannot be had.
  std::shared_ptr<Shader> ShellShader();

  // Made before this runner (or by it, before it is stored), so it outlives the runner.
  Renderer* renderer_ = nullptr;
  int pass_ = 0;
  std::vector<Ref<Outline>> outlines_;
  std::map<std::uint64_t, SmoothMesh> smoothMeshes_;  // by the source mesh's object id
  std::vector<MeshRenderer*> drawable_;                // one outline's, reused from frame to frame
  std::shared_ptr<Shader> shellShader_;
  bool shellShaderTried_ = false;
  Material shellMaterial_;
  Material fillMaterial_;
};

}  // namespace engine
