// Outline: draws a ring in the outline colour around a set of mesh renderers, and a fill over them.
//
// The component keeps the list of renderers it outlines (weak handles: a destroyed renderer is
// skipped and dropped from the list) and its front parameters, which describe the part of the
// outline that is seen: the outline colour, the ring's width in pixels and the fill pass. The
// fill pass is a shader and a public colour: the shader draws over the object's visible surface
// and gets the colour as its uColor. The package brings two fill shaders, loaded by path through
// the asset cache: kColorFillShader lays the fill colour over the object (blended by its alpha),
// kEmptyFillShader leaves the object as it is. A fill with no shader draws nothing either.
//
//   {"type": "Outline", "renderers": [{"ref": 2}],
//    "front": {"color": [1, 0.8, 0.2, 1], "width": 4,
//              "fill": {"shader": "outline/shaders/colorFill.json", "color": [0, 1, 0, 0.4]}}}
//
// Every enabled outline on an active object is drawn by the world's OutlineRunner, which it joins
// when enabled (see OutlineRunner.h for how the ring is drawn). The ring is depth tested, so
// what stands in front of the object hides it. Colours are RGBA in 0..1. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace engine {

/// The pass drawn over the outlined object: a shader and the colour it is given as uColor.
struct OutlineFill {
  M3D_RECORD(OutlineFill)
  static void Describe(TypeBuilder<OutlineFill>& type);

  std::shared_ptr<Shader> shader;  // null: no fill is drawn
  glm::vec4 color{0.0f};           // the public colour of the fill

  /// Sets the public colour (what the shader gets as uColor).
  void SetColor(glm::vec4 value) { color = value; }
};

/// The visible part of an outline: the ring's colour and width, and the fill pass.
struct OutlineFront {
  M3D_RECORD(OutlineFront)
  static void Describe(TypeBuilder<OutlineFront>& type);

  glm::vec4 color{1.0f};  // the ring's colour; its alpha blends the ring over what is behind
  float width = 4.0f;     // pixels beyond the silhouette; 0 draws no ring
  OutlineFill fill;
};

class Outline : public Component {
  M3D_TYPE(Outline, Component)

 public:
  static void Describe(TypeBuilder<Outline>& type);

  /// Asset path of the fill shader that lays the fill colour over the object.
  static constexpr const char* kColorFillShader = "outline/shaders/colorFill.json";
  /// Asset path of the fill shader that draws nothing visible.
  static constexpr const char* kEmptyFillShader = "outline/shaders/emptyFill.json";

  OutlineFront front;

  /// Adds a renderer to outline; one already in the list is not added twice. Constant time (a
  /// set of the listed renderers answers "already there?"), so an object of many renderers builds
  /// its outline in linear time.
  void AddRenderer(MeshRenderer& renderer);
  /// Takes a renderer out of the list; nothing happens when it is not in it.
  void RemoveRenderer(MeshRenderer& renderer);
  /// Empties the list.
  void ClearRenderers();
  /// The outlined renderers, in the order added; handles of destroyed renderers read as empty
  /// until they are dropped: when the list is drawn, when a renderer is removed, or when adding
  /// has doubled the list since the last drop.
  const std::vector<Ref<MeshRenderer>>& Renderers() const { return renderers_; }
  /// The renderers still alive, in order; the pointers are valid for the caller's call only.
  std::vector<MeshRenderer*> LiveRenderers() const;
  /// Drops the handles of destroyed renderers (the runner does this as it draws).
  void DropDestroyedRenderers();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Makes `members_` hold exactly the listed renderers again (after the registry set or copied
  /// the list, or after drops), removing duplicates the data may have listed.
  void IndexRenderers();

  std::vector<Ref<MeshRenderer>> renderers_;
  std::unordered_set<std::uint64_t> members_;  // ids of the listed renderers, as Key() packs them
  std::size_t sizeAtLastDrop_ = 0;
};

}  // namespace engine
