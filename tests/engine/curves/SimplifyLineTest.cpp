/*
 * Checks the thinning of a polyline: points that lie within a tolerance of the simplified line are
 * dropped, and the rest keep their order. SimplifyLineIndices writes the indices of the kept
 * points into a caller's vector, and SimplifyLine returns the points themselves. A table covers
 * small shapes and edge cases, and a long sampled sine checks the tolerance against each dropped
 * point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/curves/SimplifyLine.h"

namespace {

using engine::SimplifyLine;
using engine::SimplifyLineIndices;

using Points = std::vector<glm::vec2>;
using Indices = std::vector<int>;

TEST(SimplifyLine, KeepsTheIndicesOfThePointsThatStray) {
  const Points zigZag{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
  const struct {
    const char* name;
    Points points;
    float tolerance;
    Indices expected;
  } cases[] = {
      {"no points", {}, 1.0f, {}},
      {"one point", {{3, 4}}, 1.0f, {0}},
      {"two points", {{0, 0}, {5, 5}}, 100.0f, {0, 1}},
      {"two equal points", {{1, 1}, {1, 1}}, 1.0f, {0, 1}},
      {"a straight line keeps its ends", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0.01f, {0, 4}},
      {"a zig-zag above the tolerance keeps every corner", zigZag, 0.5f, {0, 1, 2, 3, 4}},
      {"a zig-zag within the tolerance keeps its ends", zigZag, 2.0f, {0, 4}},
      {"noise within the tolerance goes", {{0, 0}, {1, 0.05f}, {2, -0.05f}, {3, 0}}, 0.1f, {0, 3}},
      {"a spike stays, its flat sides go", {{0, 0}, {1, 0}, {2, 5}, {3, 0}, {4, 0}}, 1.0f, {0, 2, 4}},
      {"a point exactly at the tolerance goes", {{0, 0}, {1, 1}, {2, 0}}, 1.0f, {0, 2}},
      {"a point just past the tolerance stays", {{0, 0}, {1, 1.001f}, {2, 0}}, 1.0f, {0, 1, 2}},
      {"a line that doubles back keeps its turning point", {{0, 0}, {10, 0}, {5, 0}}, 1.0f, {0, 1, 2}},
      {"a closed loop measures from its one end point", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 1.0f, {0, 2, 3}},
      {"tolerance 0 drops points exactly on the line", {{0, 0}, {1, 0}, {2, 0}}, 0.0f, {0, 2}},
      {"a negative tolerance keeps every point", {{0, 0}, {1, 0}, {2, 0}}, -1.0f, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Indices kept;
    SimplifyLineIndices(c.points, c.tolerance, kept);
    EXPECT_EQ(kept, c.expected);
  }
}

TEST(SimplifyLine, ReturnsTheKeptPointsInOrder) {
  // The points beside the spike are about 0.89 from its sides, just within the tolerance of 1.
  const Points spike{{0, 0}, {1, 0.1f}, {2, 5}, {3, 0.1f}, {4, 0}};
  EXPECT_EQ(SimplifyLine(spike, 1.0f), (Points{{0, 0}, {2, 5}, {4, 0}}));
  EXPECT_TRUE(SimplifyLine({}, 1.0f).empty());
}

// The output vector is replaced and not appended to, so a caller can reuse it.
TEST(SimplifyLine, IndicesReplaceWhatTheOutputHeld) {
  Indices kept{7, 8, 9};
  const Points line{{0, 0}, {1, 0}, {2, 0}};
  SimplifyLineIndices(line, 0.5f, kept);
  EXPECT_EQ(kept, (Indices{0, 2}));
}

TEST(SimplifyLine, LongNoisyLineKeepsEveryPointWithinTheTolerance) {
  // A long sine sampled densely: every dropped point must lie within the tolerance of the kept
  // segment that spans it, and an iterative split must cope with many points.
  Points points;
  for (int i = 0; i <= 20000; ++i) {
    float x = static_cast<float>(i) * 0.001f;
    points.push_back({x, std::sin(x * 3.0f)});
  }
  const float tolerance = 0.01f;
  Indices kept;
  SimplifyLineIndices(points, tolerance, kept);
  ASSERT_GE(kept.size(), 2u);
  EXPECT_EQ(kept.front(), 0);
  EXPECT_EQ(kept.back(), static_cast<int>(points.size()) - 1);
  // At most a twentieth of the 20001 points may stay; otherwise keeping everything would pass the
  // distance check below.
  EXPECT_LT(kept.size(), points.size() / 20);
  for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
    glm::vec2 a = points[kept[k]];
    glm::vec2 b = points[kept[k + 1]];
    for (int i = kept[k] + 1; i < kept[k + 1]; ++i) {
      glm::vec2 p = points[i];
      // Clamping keeps the nearest point on the segment. The division is sound because x grows
      // with every sample, so a and b differ.
      float f = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      // The assertion ends the test at the first stray point instead of reporting thousands.
      ASSERT_LE(glm::length(p - (a + (b - a) * f)), tolerance) << "point " << i;
    }
  }
}

}  // namespace
