#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kMarginTexels = 4.0f;   // around the casters, on each side: room for the filter
constexpr float kSideStepsPerOctave = 4.0f;
constexpr float kSmallestSide = 0.25f;  // metres
constexpr float kDepthStep = 0.5f;      // metres: the depth limits move in these
constexpr float kDepthMargin = 0.05f;   // metres beyond the nearest and farthest caster

}  // namespace

ShadowFit::ShadowFit(glm::vec3 lightDirection) {
  const glm::quat turn = Math::LookRotation(glm::normalize(lightDirection));
  lightView_ = glm::inverse(Math::Compose(glm::vec3(0.0f), turn, glm::vec3(1.0f)));
}

void ShadowFit::Add(const MeshBounds& b) {
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 world{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                          corner & 4 ? b.max.z : b.min.z};
    const glm::vec3 p = glm::vec3(lightView_ * glm::vec4(world, 1.0f));
    if (empty_) {
      min_ = max_ = p;
      empty_ = false;
    } else {
      min_ = glm::min(min_, p);
      max_ = glm::max(max_, p);
    }
  }
}

ShadowView ShadowFit::Fit(int mapSize) const {
  const float texels = static_cast<float>(std::max(mapSize, 16));
  const glm::vec3 low = empty_ ? glm::vec3(-0.5f) : min_;
  const glm::vec3 high = empty_ ? glm::vec3(0.5f) : max_;

  // The side: the casters' larger extent across the light with the margin, rounded up to a step.
  const float extent = std::max({high.x - low.x, high.y - low.y, kSmallestSide});
  const float needed = extent / (1.0f - 2.0f * kMarginTexels / texels);
  const float side = std::exp2(std::ceil(std::log2(needed) * kSideStepsPerOctave) / kSideStepsPerOctave);
  const float texel = side / texels;
  // The centre on the texel grid: half a texel of shift at most, well inside the margin.
  const float cx = std::round((low.x + high.x) * 0.5f / texel) * texel;
  const float cy = std::round((low.y + high.y) * 0.5f / texel) * texel;
  const float nearZ = std::floor((low.z - kDepthMargin) / kDepthStep) * kDepthStep;
  const float farZ = std::ceil((high.z + kDepthMargin) / kDepthStep) * kDepthStep;

  ShadowView v;
  v.view = lightView_;
  const float half = side * 0.5f;
  v.projection = glm::orthoLH_NO(cx - half, cx + half, cy - half, cy + half, nearZ, farZ);
  v.viewProjection = v.projection * v.view;
  v.texelSize = texel;
  v.depthRange = farZ - nearZ;
  return v;
}

}  // namespace engine
