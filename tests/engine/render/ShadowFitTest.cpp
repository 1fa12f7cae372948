// The light's view for the shadow map: it holds every caster with room for the filter, and it
// stays on one texel grid while casters move, so that still shadows do not crawl.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/ShadowFit.h"

namespace engine {
namespace {

constexpr int kMap = 1024;
const glm::vec3 kLight{-0.265f, -0.848f, 0.459f};  // down, to the left and away, as on the board

MeshBounds Box(glm::vec3 centre, glm::vec3 half) { return {centre - half, centre + half}; }

// Where a world point falls on the map, in texels, and its depth (0..1).
glm::vec3 OnMap(const ShadowView& v, glm::vec3 world) {
  const glm::vec4 clip = v.viewProjection * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * kMap, (ndc.y * 0.5f + 0.5f) * kMap, ndc.z * 0.5f + 0.5f};
}

ShadowView FitOf(std::initializer_list<MeshBounds> casters) {
  ShadowFit fit(kLight);
  for (const MeshBounds& b : casters) fit.Add(b);
  return fit.Fit(kMap);
}

TEST(ShadowFit, TheMapHoldsEveryCasterCornerWithRoomForTheFilter) {
  const MeshBounds tray = Box({0, -0.1f, 0}, {3.5f, 0.1f, 5.5f});
  const MeshBounds raised = Box({0, 2.5f, -1.85f}, {0.6f, 0.6f, 0.6f});  // an item held high
  const ShadowView v = FitOf({tray, raised});
  for (const MeshBounds& b : {tray, raised}) {
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
      const glm::vec3 m = OnMap(v, p);
      EXPECT_GE(m.x, 2.0f);
      EXPECT_LE(m.x, kMap - 2.0f);
      EXPECT_GE(m.y, 2.0f);
      EXPECT_LE(m.y, kMap - 2.0f);
      EXPECT_GT(m.z, 0.0f);
      EXPECT_LT(m.z, 1.0f);
    }
  }
  // Tight: a texel of about a centimetre for a tray of 7 x 11 metres, not a map of the whole world.
  EXPECT_LT(v.texelSize, 0.015f);
  EXPECT_GT(v.depthRange, 0.0f);
}

TEST(ShadowFit, CastersMovingWithinTheMarginKeepTheTexelGridInPlace) {
  const MeshBounds tray = Box({0, -0.1f, 0}, {3.5f, 0.1f, 5.5f});
  // An item tossed out over the tray's far right corner: it widens the casters' bounds as it moves.
  const glm::vec3 item{5.0f, 0.8f, 5.0f};
  const ShadowView before = FitOf({tray, Box(item, glm::vec3(0.3f))});
  const glm::vec3 still{-1.234f, 0.0f, 2.345f};  // a point of the floor, in some still shadow
  int followed = 0;
  for (const glm::vec3 move : {glm::vec3(0.004f, 0, 0), glm::vec3(0.05f, 0.02f, 0), glm::vec3(0, 0.1f, -0.03f)}) {
    SCOPED_TRACE(testing::Message() << "the item moved by " << move.x << ", " << move.y << ", " << move.z);
    const ShadowView after = FitOf({tray, Box(item + move, glm::vec3(0.3f))});
    EXPECT_FLOAT_EQ(after.texelSize, before.texelSize);
    // The still point lands on the same spot of a texel: the grid moved by whole texels if at all.
    const glm::vec3 a = OnMap(before, still), b = OnMap(after, still);
    EXPECT_NEAR(b.x - a.x, std::round(b.x - a.x), 2e-3f);
    EXPECT_NEAR(b.y - a.y, std::round(b.y - a.y), 2e-3f);
    if (std::abs(b.x - a.x) + std::abs(b.y - a.y) > 0.5f) ++followed;
  }
  EXPECT_GT(followed, 0) << "the view never followed the item, so the test shows nothing";
}

TEST(ShadowFit, TheMapsSideGrowsInStepsNotWithEveryCentimetre) {
  std::set<float> sides;
  for (float width = 6.0f; width < 12.0f; width += 0.01f) {
    sides.insert(FitOf({Box({0, 0, 0}, {width * 0.5f, 0.1f, width * 0.5f})}).texelSize);
  }
  // 600 widths over one octave: four steps of a quarter octave (and one more at the start).
  EXPECT_LE(sides.size(), 5u);
  EXPECT_GE(sides.size(), 4u);
}

TEST(ShadowFit, WithoutCastersTheViewIsSmallAndValid) {
  ShadowFit fit(kLight);
  EXPECT_TRUE(fit.Empty());
  const ShadowView v = fit.Fit(kMap);
  EXPECT_GT(v.texelSize, 0.0f);
  EXPECT_GT(v.depthRange, 0.0f);
  EXPECT_TRUE(std::isfinite(v.viewProjection[0][0]));
}

}  // namespace
}  // namespace engine
