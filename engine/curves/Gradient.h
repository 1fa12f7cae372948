// A colour gradient: RGBA over a normalised time from 0 to 1, from colour keys and alpha keys.
//
// Colour (rgb) and alpha are keyed separately, each with up to MaxKeys keys kept sorted by time; two
// keys may share a time, which makes a sharp edge. Key times are clamped into [0, 1]. Evaluation
// clamps t into [0, 1] and reads colour and alpha each from its own keys:
// - Blend: linear between the two keys around t; before the first key the first key's value, after
//   the last key the last key's.
// - Fixed: a step; the value of the first key whose time is >= t, or of the last key past it.
// With no colour keys the colour is white, with no alpha keys the alpha is 1, so an empty gradient is
// white and opaque. A NaN t reads as the start of the gradient.
//
// A gradient is a plain value (copyable, no shared state).
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace engine {

/// A colour (linear rgb, 0 to 1 each) at a time in [0, 1].
struct GradientColorKey {
  glm::vec3 color{1.0f};
  float time = 0.0f;
};

/// An alpha (0 to 1) at a time in [0, 1].
struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

/// How a gradient reads between its keys.
enum class GradientBlend {
  Blend,  // linear between the neighbouring keys
  Fixed,  // the value of the next key at or after t
};

class Gradient {
 public:
  /// The most colour keys, and the most alpha keys, a gradient holds.
  static constexpr int MaxKeys = 8;

  /// An empty gradient: white and opaque everywhere, blend mode Blend.
  Gradient() = default;
  /// A gradient with these keys (see SetKeys) and blend mode.
  Gradient(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys,
           GradientBlend mode = GradientBlend::Blend);

  /// Replaces all keys. Beyond MaxKeys of a kind only the first MaxKeys given are kept, a key with a
  /// NaN time is dropped (each with a warning); then times are clamped into [0, 1] and the keys sorted,
  /// keys of equal time keeping the order given.
  void SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);
  /// The colour keys, sorted by time; valid until the gradient is next changed.
  std::span<const GradientColorKey> ColorKeys() const { return colorKeys_; }
  /// The alpha keys, sorted by time; valid until the gradient is next changed.
  std::span<const GradientAlphaKey> AlphaKeys() const { return alphaKeys_; }

  /// How the gradient reads between its keys.
  GradientBlend Mode() const { return mode_; }
  /// Changes the blend mode; the keys stay.
  void SetMode(GradientBlend mode) { mode_ = mode; }

  /// The RGBA colour at t, clamped into [0, 1].
  glm::vec4 Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientBlend mode_ = GradientBlend::Blend;
};

}  // namespace engine
