/*
 * Maps a position from 0 to 1 to a colour with alpha, using two independent key lists that share
 * one blend mode. Setting the keys cleans and sorts each list once, and evaluation relies on that
 * order for its binary search.
 */
#include "engine/curves/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

template <typename Key>
std::vector<Key> CleanKeys(std::span<const Key> given, const char* kind) {
  // The cut comes before sorting and NaN removal, so the keys kept are the first as given, not the
  // earliest in time.
  if (given.size() > static_cast<std::size_t>(Gradient::MaxKeys)) {
    Log::Warning("Gradient::SetKeys(): " + std::to_string(given.size()) + " " + kind +
                 " keys given, only the first " + std::to_string(Gradient::MaxKeys) + " are kept");
    given = given.first(Gradient::MaxKeys);
  }
  std::vector<Key> keys;
  keys.reserve(given.size());
  for (const Key& key : given) {
    // Clamping would let a NaN through, and the sort and the binary search need times that compare
    // consistently.
    if (std::isnan(key.time)) {
      Log::Warning(std::string("Gradient::SetKeys(): a ") + kind + " key with a NaN time was dropped");
      continue;
    }
    Key clamped = key;
    clamped.time = std::clamp(key.time, 0.0f, 1.0f);
    keys.push_back(clamped);
  }
  // Stable, so equal times keep their given order: with A then B at 0.5, t = 0.5 gives A, and
  // blending just above it starts from B.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  return keys;
}

// Reads one keyed channel at t; `value` picks the key's payload (colour or alpha).
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientBlend mode, Get value) {
  auto next = std::lower_bound(keys.begin(), keys.end(), t,
                               [](const Key& key, float time) { return key.time < time; });
  if (next == keys.end()) return value(keys.back());
  // Fixed takes the upcoming key: with keys at 0.25 and 0.75, t = 0.5 gives the one at 0.75.
  if (next == keys.begin() || mode == GradientBlend::Fixed) return value(*next);
  // The previous key lies strictly before t and the next at or after it, so the span is not zero.
  const Key& previous = *(next - 1);
  float f = (t - previous.time) / (next->time - previous.time);
  return value(previous) + (value(*next) - value(previous)) * f;
}

}  // namespace

Gradient::Gradient(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys,
                   GradientBlend mode)
    : mode_(mode) {
  SetKeys(colorKeys, alphaKeys);
}

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys,
                       std::span<const GradientAlphaKey> alphaKeys) {
  colorKeys_ = CleanKeys(colorKeys, "colour");
  alphaKeys_ = CleanKeys(alphaKeys, "alpha");
}

glm::vec4 Gradient::Evaluate(float t) const {
  float at = std::clamp(t, 0.0f, 1.0f);
  // A channel without keys stays white or fully opaque.
  glm::vec3 color(1.0f);
  float alpha = 1.0f;
  if (!colorKeys_.empty()) {
    color = Sample<GradientColorKey, glm::vec3>(colorKeys_, at, mode_,
                                                [](const GradientColorKey& key) { return key.color; });
  }
  if (!alphaKeys_.empty()) {
    alpha = Sample<GradientAlphaKey, float>(alphaKeys_, at, mode_,
                                            [](const GradientAlphaKey& key) { return key.alpha; });
  }
  return glm::vec4(color, alpha);
}

}  // namespace engine
