// Light: the scene's directional light, shining along its object's forward axis (+z).
//
// The renderer uses one light: the first active and enabled one in hierarchy order. Its colour
// times intensity lights surfaces by the angle they face it; shadowStrength (0..1) is how much of
// that light a shadow takes away; ambientColor lights every lit surface evenly (with no light at
// all, lit surfaces get a mid-grey ambient). Colours are RGBA in 0..1; alpha is unused.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
  M3D_TYPE(Light, Component)

 public:
  static void Describe(TypeBuilder<Light>& type);

  glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.6f;
  glm::vec4 ambientColor{0.35f, 0.37f, 0.42f, 1.0f};

  /// The light the current world's renderer uses, or null.
  static Light* Main();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
