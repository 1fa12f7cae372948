// ShadowFit: the directional light's view for one shadow map, fitted to what casts shadows.
//
// The map covers the boxes of the shadow casters seen along the light, and nothing else: a
// receiver can only be darkened where some caster lies between it and the light, so large
// receivers that cast nothing (a backdrop under the board) take no texels. The fit is made from
// the casters alone, never from a camera, so moving or turning a camera leaves every shadow
// exactly where it was. To keep shadows still while casters come and go, the map's side grows and
// shrinks in steps (a quarter octave each) and its centre moves in whole texels, so that a
// texel's place in the world stays put as long as the side does; depth limits move in steps too.
// A margin of a few texels around the casters leaves room for the filter.
//
// Depth runs from the casters nearest the light (0) to the farthest (1); a receiver farther away
// than every caster reads depth 1 (the shader clamps it), which is in shadow wherever a caster
// covers its texel and lit elsewhere.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/mesh/Mesh.h"

namespace engine {

/// The light's view and projection for the map, and the sizes the shaders' bias is made from.
struct ShadowView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  float texelSize = 0.0f;   // metres one texel covers
  float depthRange = 0.0f;  // metres from depth 0 to depth 1
};

class ShadowFit {
 public:
  /// `lightDirection`: the way the light travels (need not be unit length; not zero).
  explicit ShadowFit(glm::vec3 lightDirection);

  /// Adds a caster by its world box.
  void Add(const MeshBounds& worldBounds);
  bool Empty() const { return empty_; }

  /// The view over every caster added, for a square map of `mapSize` texels a side; with none
  /// added, a small view around the origin.
  ShadowView Fit(int mapSize) const;

 private:
  glm::mat4 lightView_;  // world to the light's axes (x, y across the map, z along the light)
  glm::vec3 min_{0.0f}, max_{0.0f};  // of the casters, on the light's axes
  bool empty_ = true;
};

}  // namespace engine
