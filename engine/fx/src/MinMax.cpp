/*
 * Turns start-value records into numbers and colours for new particles, and converts them to and
 * from JSON. Reading picks the mode from the shape of the value alone, and writing produces the
 * matching shape, so no mode name is stored for a range or constant.
 */
#include "engine/fx/MinMax.h"

#include <glm/common.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Random.h"
#include "engine/curves/CurveFields.h"

namespace engine {

float MinMaxFloat::Draw() const { return mode == MinMaxMode::Range ? Random::Range(min, max) : min; }

glm::vec4 MinMaxColor::Draw() const {
  switch (mode) {
    case MinMaxMode::Range:
      // One fraction serves all four channels, so the result stays on the straight line between
      // the two colours: 0.25 between red and blue gives (0.75, 0, 0.25) in rgb.
      return glm::mix(min, max, Random::Value());
    case MinMaxMode::Gradient:
      return gradient.Evaluate(Random::Value());
    case MinMaxMode::Constant:
      break;
  }
  return min;
}

namespace {

// May have filled some channels of `out` when it returns false, so callers pass a scratch colour
// and use it only on success.
bool ReadColor(const Json& j, glm::vec4& out) {
  if (!j.is_array() || j.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!json::IsFloat(j[i])) return false;
    out[static_cast<int>(i)] = j[i].get<float>();
  }
  return true;
}

}  // namespace

void FieldTraits<MinMaxFloat>::Read(const Json& j, MinMaxFloat& v, ReadContext& c) {
  if (json::IsFloat(j)) {
    v = MinMaxFloat::Constant(j.get<float>());
  } else if (j.is_array() && j.size() == 2 && json::IsFloat(j[0]) && json::IsFloat(j[1])) {
    v = MinMaxFloat::Between(j[0].get<float>(), j[1].get<float>());
  } else {
    // `v` is left untouched here, so it keeps the value it had before the read.
    c.Error("expected a number or a range [min, max]");
  }
}

void FieldTraits<MinMaxFloat>::Write(Json& j, const MinMaxFloat& v) {
  if (v.mode == MinMaxMode::Range) {
    j = Json::array({v.min, v.max});
  } else {
    j = v.min;
  }
}

void FieldTraits<MinMaxColor>::Read(const Json& j, MinMaxColor& v, ReadContext& c) {
  glm::vec4 a{1.0f}, b{1.0f};
  if (ReadColor(j, a)) {
    v = MinMaxColor::Constant(a);
  } else if (j.is_array() && j.size() == 2 && ReadColor(j[0], a) && ReadColor(j[1], b)) {
    // The length tells the forms apart: a constant colour has four elements and a range has two.
    v = MinMaxColor::Between(a, b);
  } else if (j.is_object()) {
    Gradient g;
    FieldTraits<Gradient>::Read(j, g, c);
    v = MinMaxColor::FromGradient(g);
  } else {
    c.Error("expected a colour [r, g, b, a], a range [[r, g, b, a], [r, g, b, a]] or a gradient");
  }
}

void FieldTraits<MinMaxColor>::Write(Json& j, const MinMaxColor& v) {
  auto color = [](glm::vec4 c) { return Json::array({c.r, c.g, c.b, c.a}); };
  switch (v.mode) {
    case MinMaxMode::Range:
      j = Json::array({color(v.min), color(v.max)});
      return;
    case MinMaxMode::Gradient:
      FieldTraits<Gradient>::Write(j, v.gradient);
      return;
    case MinMaxMode::Constant:
      break;
  }
  j = color(v.min);
}

}  // namespace engine
