/*
 * Converts curves and gradients to and from JSON. Both readers pass their key lists through
 * ReadRows, which checks each row and hands its numbers to a callback that builds the key. They
 * collect into locals and assign the target at the end, so old keys never mix with those read. The
 * writers emit rows in the layouts that the readers accept.
 */
#include "engine/curves/CurveFields.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Reads `j` as an array of number arrays of `minSize` to `maxSize` numbers, calling add(numbers,
// count) for each good one; bad entries are reported and skipped.
template <class Add>
void ReadRows(const Json& j, std::size_t minSize, std::size_t maxSize, const char* what, ReadContext& c, Add add) {
  if (!j.is_array()) {
    c.Error(std::string("expected an array of ") + what);
    return;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& row = j[i];
    c.Push(i);
    bool good = row.is_array() && row.size() >= minSize && row.size() <= maxSize;
    // Four slots are enough only while maxSize is at most 4.
    float numbers[4] = {};
    // The loop stops at the first entry that is not a number, so add never sees a partly read row.
    for (std::size_t k = 0; good && k < row.size(); ++k) {
      good = json::IsFloat(row[k]);
      if (good) numbers[k] = row[k].get<float>();
    }
    if (good) {
      add(numbers, row.size());
    } else {
      c.Error(std::string("expected ") + what);
    }
    c.Pop();
  }
}

}  // namespace

void FieldTraits<Curve>::Read(const Json& j, Curve& v, ReadContext& c) {
  Curve read;
  ReadRows(j, 2, 4, "a key [time, value] or [time, value, inTangent, outTangent]", c,
           [&](const float* n, std::size_t count) {
             Keyframe key{n[0], n[1], 0.0f, 0.0f};
             if (count >= 3) key.inTangent = n[2];
             if (count == 4) key.outTangent = n[3];
             // AddKey sorts by time, so rows may come in any order in the file.
             read.AddKey(key);
           });
  // When j is not an array, read is still empty here and v becomes an empty curve.
  v = read;
}

void FieldTraits<Curve>::Write(Json& j, const Curve& v) {
  j = Json::array();
  // All four numbers are written even for flat tangents, so a key read from [1, 2] comes back as
  // [1, 2, 0, 0].
  for (const Keyframe& k : v.Keys()) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

void FieldTraits<Gradient>::Read(const Json& j, Gradient& v, ReadContext& c) {
  if (!j.is_object()) {
    c.Error("expected a gradient {\"colors\": [[r, g, b, time], ...], \"alphas\": [[alpha, time], ...]}");
    // Unlike the curve reader, this leaves v as it was.
    return;
  }
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  GradientBlend mode = GradientBlend::Blend;
  for (const auto& [key, value] : j.items()) {
    c.Push(key);
    if (key == "colors") {
      ReadRows(value, 4, 4, "a colour key [r, g, b, time]", c, [&](const float* n, std::size_t) {
        colors.push_back({{n[0], n[1], n[2]}, n[3]});
      });
    } else if (key == "alphas") {
      ReadRows(value, 2, 2, "an alpha key [alpha, time]", c,
               [&](const float* n, std::size_t) { alphas.push_back({n[0], n[1]}); });
    } else if (key == "mode") {
      if (value == "blend") {
        mode = GradientBlend::Blend;
      } else if (value == "fixed") {
        mode = GradientBlend::Fixed;
      } else {
        // A value that is not a string also ends up here, and mode keeps what it had, Blend by
        // default.
        c.Error("expected \"blend\" or \"fixed\"");
      }
    } else {
      c.Warning("unknown key of a gradient");
    }
    c.Pop();
  }
  v = Gradient(colors, alphas, mode);
}

void FieldTraits<Gradient>::Write(Json& j, const Gradient& v) {
  j = Json::object();
  Json& colors = j["colors"] = Json::array();
  for (const GradientColorKey& k : v.ColorKeys()) colors.push_back({k.color.r, k.color.g, k.color.b, k.time});
  Json& alphas = j["alphas"] = Json::array();
  // Two numbers in braces become a nested array; the JSON library makes an object member only when
  // the first is a string.
  for (const GradientAlphaKey& k : v.AlphaKeys()) alphas.push_back({k.alpha, k.time});
  j["mode"] = v.Mode() == GradientBlend::Fixed ? "fixed" : "blend";
}

}  // namespace engine
