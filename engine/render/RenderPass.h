// Render passes: how other packages (outline, particles, the UI canvas) draw inside a camera.
//
// A pass is a function added to the renderer at one stage of every camera's drawing: after the
// opaque meshes, in the transparent stage, or in the overlay stage (before debug lines). It gets
// the camera's view and a PassDrawer that draws a mesh with a material, a model matrix and a draw
// state (depth, blending, culling, stencil, colour write). The draw state is set for each draw and
// reset afterwards, so passes do not leak state into each other.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Camera;
class Material;
class Mesh;

enum class RenderPassStage { AfterOpaque, Transparent, Overlay };

enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Back, Front, Off };
enum class CompareFunc { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp { Keep, Zero, Replace, Increment, Decrement, Invert };

struct StencilState {
  bool enabled = false;
  CompareFunc func = CompareFunc::Always;
  int ref = 0;
  std::uint32_t readMask = 0xFF;
  std::uint32_t writeMask = 0xFF;
  StencilOp fail = StencilOp::Keep;
  StencilOp depthFail = StencilOp::Keep;
  StencilOp pass = StencilOp::Keep;
};

struct DrawState {
  bool depthTest = true;
  bool depthWrite = true;
  CompareFunc depthFunc = CompareFunc::LessEqual;
  BlendMode blend = BlendMode::Off;
  CullMode cull = CullMode::Back;
  StencilState stencil;
  bool colorWrite = true;
};

/// What a camera is drawing: its matrices and the viewport (x, y, width, height in pixels).
struct RenderView {
  Camera* camera = nullptr;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::ivec4 viewport{0};
};

class PassDrawer {
 public:
  virtual ~PassDrawer() = default;
  /// Draws the mesh with the material's shader and properties, placed by `model`.
  virtual void DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model,
                        const DrawState& state = {}) = 0;
  /// Sets the stencil `bits` to zero inside `rect` (x, y, width, height in pixels from the
  /// target's bottom-left corner), leaving the other bits, colour and depth as they are.
  virtual void ClearStencil(std::uint32_t bits, glm::ivec4 rect) = 0;
};

using RenderPassFunction = std::function<void(const RenderView&, PassDrawer&)>;

}  // namespace engine
