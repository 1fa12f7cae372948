// Materials: a shader with its main colour and named properties, as a data asset.
//
//   {"type": "Material", "shader": "shaders/lit.json", "color": [0.9, 0.2, 0.2, 1],
//    "floats": [{"name": "uGloss", "value": 0.5}], "vectors": [{"name": "uTint", "value": [1, 1, 1, 1]}],
//    "blend": "alpha"}
// The main colour goes to the shader's uColor; each property to the uniform of its own name. With
// "blend" other than "off" a mesh renderer draws the material see-through: after the opaque
// meshes, far to near, blended by its alpha ("alpha") or added on ("additive"), without writing
// depth. With "doubleSided": true both faces of each triangle are drawn, not only the front one,
// and shaders that light (lit) light a back face as seen from its own side: for thin open
// surfaces such as leaves, flags and sheets that show from behind. A material loaded from a file
// is shared by every renderer that names it: changing it changes them all. Clone() makes a
// private copy (what MeshRenderer::Materials() hands out). Colours are RGBA in 0..1 as authored.
#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Shader.h"

namespace engine {

template <>
struct EnumNames<BlendMode> {
  static std::vector<std::string_view> Names() { return {"off", "alpha", "additive"}; }
};

struct MaterialFloat {
  M3D_RECORD(MaterialFloat)
  static void Describe(TypeBuilder<MaterialFloat>& type);
  std::string name;
  float value = 0.0f;
};

struct MaterialVector {
  M3D_RECORD(MaterialVector)
  static void Describe(TypeBuilder<MaterialVector>& type);
  std::string name;
  glm::vec4 value{0.0f};
};

class Material : public DataAsset {
  M3D_TYPE(Material, DataAsset)

 public:
  static void Describe(TypeBuilder<Material>& type);

  std::shared_ptr<Shader> shader;
  glm::vec4 color{1.0f};
  std::vector<MaterialFloat> floats;
  std::vector<MaterialVector> vectors;
  BlendMode blend = BlendMode::Off;  // how a mesh renderer draws it; see the top
  bool doubleSided = false;          // both faces of its triangles drawn (no back-face culling)

  /// A new material with the same shader, colour and properties, owned by the caller; it has no
  /// asset path, and its name says what it was copied from.
  std::shared_ptr<Material> Clone() const;
  /// The name of the material: the asset path, or for a copy the original's name + " (copy)".
  const std::string& Name() const { return name_.empty() ? AssetPath() : name_; }
  /// Names a material made in code (for the messages that mention it).
  void SetName(std::string name) { name_ = std::move(name); }

  /// Sets (or adds) a float property.
  void SetFloat(std::string_view name, float value);
  /// The float property, or `fallback` when the material has none of that name.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  bool HasFloat(std::string_view name) const;
  /// Sets (or adds) a vector property.
  void SetVector(std::string_view name, glm::vec4 value);
  /// The vector property, or `fallback` when the material has none of that name.
  glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
  bool HasVector(std::string_view name) const;

 private:
  std::string name_;
};

}  // namespace engine
