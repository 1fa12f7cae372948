/*
 * Thins a polyline with the Ramer-Douglas-Peucker method: the end points stay, and each span is
 * split at its farthest point while that point lies beyond the tolerance. The index version does
 * the work, and the point version copies out the points it kept.
 */
#include "engine/curves/SimplifyLine.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace engine {

namespace {

float DistanceToSegmentSquared(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float lengthSquared = glm::dot(ab, ab);
  // A segment of zero length (a closed loop) measures plain distance to its one point.
  float f = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  glm::vec2 d = p - (a + ab * f);
  return glm::dot(d, d);
}

}  // namespace

void SimplifyLineIndices(std::span<const glm::vec2> points, float tolerance, std::vector<int>& keptIndices) {
  keptIndices.clear();
  int count = static_cast<int>(points.size());
  if (count <= 2) {
    for (int i = 0; i < count; ++i) keptIndices.push_back(i);
    return;
  }

  std::vector<bool> keep(points.size(), false);
  keep.front() = true;
  keep.back() = true;
  // An explicit stack of spans to split: a recursive version could go as deep as the point count.
  std::vector<std::pair<int, int>> spans{{0, count - 1}};
  while (!spans.empty()) {
    auto [first, last] = spans.back();
    spans.pop_back();
    int farthest = -1;
    // Below any real squared distance, so even a point lying on the segment is picked; farthest
    // stays -1 when the span has no inner points.
    float farthestSquared = -1.0f;
    for (int i = first + 1; i < last; ++i) {
      float d = DistanceToSegmentSquared(points[i], points[first], points[last]);
      if (d > farthestSquared) {
        farthestSquared = d;
        farthest = i;
      }
    }
    // A point exactly at the tolerance is dropped, so a tolerance of 0 still removes points
    // measured as exactly on the segment.
    if (farthest < 0 || !(std::sqrt(farthestSquared) > tolerance)) continue;
    keep[farthest] = true;
    // The order of the two halves does not affect the result, since kept points are only flagged
    // here and collected in index order afterwards.
    spans.push_back({farthest, last});
    spans.push_back({first, farthest});
  }
  for (int i = 0; i < count; ++i) {
    if (keep[i]) keptIndices.push_back(i);
  }
}

std::vector<glm::vec2> SimplifyLine(std::span<const glm::vec2> points, float tolerance) {
  std::vector<int> kept;
  SimplifyLineIndices(points, tolerance, kept);
  std::vector<glm::vec2> result;
  result.reserve(kept.size());
  for (int i : kept) result.push_back(points[i]);
  return result;
}

}  // namespace engine
