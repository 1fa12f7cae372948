// Shaders: a vertex and a fragment source, as a data asset.
//
//   {"type": "Shader", "vertex": "shaders/lit.vert", "fragment": "shaders/lit.frag"}
// The paths are relative to the assets folder. The sources carry no #version line: every shader
// is written to compile both as GLSL 3.30 core and as GLSL ES 3.00, and the renderer prepends the
// line for its context (VersionLine()). Attribute locations: 0 position, 1 normal, 2 uv, 3 colour.
// Uniforms the renderer sets when a shader declares them: uModel, uView, uProjection,
// uViewProjection, uNormalMatrix, uColor (the material's main colour), uLightDirection (the way
// the light travels), uLightColor, uAmbientColor, uLightViewProjection, uShadowMap, uShadowTexel,
// uShadowStrength, uShadowDepthBias (in the map's depth), uShadowNormalOffset (metres along the
// normal), and every named material property. Compiled lazily by the renderer.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/platform/GlContext.h"

namespace engine {

class Shader : public DataAsset {
  M3D_TYPE(Shader, DataAsset)

 public:
  static void Describe(TypeBuilder<Shader>& type);

  std::string vertex;    // file of the vertex source, relative to the assets folder
  std::string fragment;  // file of the fragment source

  /// Reads both sources through the current asset cache (errors name the file).
  void OnLoad() override;
  /// Sets the sources directly (shaders made in code and tests); raises Revision().
  void SetSources(std::string vertexSource, std::string fragmentSource);

  const std::string& VertexSource() const { return vertexSource_; }
  const std::string& FragmentSource() const { return fragmentSource_; }
  /// Raised on every change of the sources, so that the renderer recompiles.
  std::uint64_t Revision() const { return revision_; }

  /// The line put before every source for a context of this kind ("#version 330 core\n").
  static const char* VersionLine(GlApi api);

 private:
  std::string vertexSource_;
  std::string fragmentSource_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
