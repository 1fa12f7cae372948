// Start values of particles: a constant, or a random pick between two values.
//
// MinMaxFloat and MinMaxColor are small records with a mode. Constant gives `min` every time;
// Range draws uniformly between `min` and `max` (both ends possible, either order) from the
// engine's global random generator, so a seeded test sees the same particles every run. A colour
// range draws one fraction and blends all four channels by it; a colour may also be drawn from a
// gradient (a fixed-mode gradient is a palette of distinct colours).
//
// In data a value is written as what it means:
//   "startSpeed": 4                        constant
//   "startSpeed": [2, 6]                   range
//   "startColor": [1, 0.8, 0.2, 1]         constant colour
//   "startColor": [[1, 0, 0, 1], [0, 0, 1, 1]]   range between two colours
//   "startColor": {"colors": [[1, 0, 0, 0.3], [0, 1, 0, 0.6], [0, 0, 1, 1]], "mode": "fixed"}
//                                          random point of a gradient
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/curves/Gradient.h"

namespace engine {

/// How a MinMaxFloat or MinMaxColor gives its value.
enum class MinMaxMode {
  Constant,  // always `min`
  Range,     // uniform between `min` and `max`
  Gradient,  // colours only: a uniform random point of `gradient`
};

template <>
struct EnumNames<MinMaxMode> {
  static std::vector<std::string_view> Names() { return {"constant", "range", "gradient"}; }
};

struct MinMaxFloat {
  MinMaxMode mode = MinMaxMode::Constant;
  float min = 0.0f;
  float max = 0.0f;

  /// A constant.
  static MinMaxFloat Constant(float value) { return {MinMaxMode::Constant, value, value}; }
  /// A range between two values (either order).
  static MinMaxFloat Between(float a, float b) { return {MinMaxMode::Range, a, b}; }

  /// The value for one new particle (draws from engine::Random in Range mode only).
  float Draw() const;
  /// The largest value it can give.
  float Largest() const { return mode == MinMaxMode::Range && max > min ? max : min; }
};

struct MinMaxColor {
  MinMaxMode mode = MinMaxMode::Constant;
  glm::vec4 min{1.0f};
  glm::vec4 max{1.0f};
  Gradient gradient;

  static MinMaxColor Constant(glm::vec4 color) { return {MinMaxMode::Constant, color, color, {}}; }
  static MinMaxColor Between(glm::vec4 a, glm::vec4 b) { return {MinMaxMode::Range, a, b, {}}; }
  static MinMaxColor FromGradient(Gradient g) {
    return {MinMaxMode::Gradient, glm::vec4(1.0f), glm::vec4(1.0f), g};
  }

  /// The colour for one new particle (draws from engine::Random unless constant).
  glm::vec4 Draw() const;
};

template <>
struct FieldTraits<MinMaxFloat> {
  static void Read(const Json& j, MinMaxFloat& v, ReadContext& c);
  static void Write(Json& j, const MinMaxFloat& v);
  static void Copy(const MinMaxFloat& from, MinMaxFloat& to, CopyContext&) { to = from; }
};

template <>
struct FieldTraits<MinMaxColor> {
  static void Read(const Json& j, MinMaxColor& v, ReadContext& c);
  static void Write(Json& j, const MinMaxColor& v);
  static void Copy(const MinMaxColor& from, MinMaxColor& to, CopyContext&) { to = from; }
};

}  // namespace engine
