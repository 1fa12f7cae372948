// Debug boxes: their corners, and the lines drawn for a box and for a box sweep.
#include <gtest/gtest.h>

#include <vector>

#include "base/debug/DebugHelper.h"
#include "engine/core/Math.h"
#include "engine/render/DebugLines.h"
#include "engine/testing/TestEngine.h"

namespace {

using Tovik::Base::DebugHelper;

void ExpectNear(glm::vec3 got, glm::vec3 expected) {
  EXPECT_NEAR(got.x, expected.x, 1e-5f);
  EXPECT_NEAR(got.y, expected.y, 1e-5f);
  EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

TEST(DebugBoxes, CornersOfAnAxisAlignedBoxFaceFrontTowardsMinusZ) {
  const DebugHelper::DebugBox box({0, 0, 0}, {1, 2, 3});
  EXPECT_EQ(box.frontTopLeft(), glm::vec3(-1, 2, -3));
  EXPECT_EQ(box.backTopLeft(), glm::vec3(-1, 2, 3));
  EXPECT_EQ(box.backBottomRight(), glm::vec3(1, -2, 3));
  EXPECT_EQ(DebugHelper::DebugBox({10, 0, 0}, {1, 1, 1}).frontBottomLeft(), glm::vec3(9, -1, -1));
}

TEST(DebugBoxes, ATurnedBoxTurnsItsCornersAboutItsCentre) {
  const DebugHelper::DebugBox box({5, 0, 0}, {1, 1, 2}, engine::Math::FromEuler({0, 90, 0}));
  // A quarter turn about y takes local -z to -x (left-handed, y up).
  ExpectNear(box.frontTopLeft() - box.origin, engine::Math::FromEuler({0, 90, 0}) * glm::vec3(-1, 1, -2));
  ExpectNear(box.backBottomRight(), glm::vec3(5, 0, 0) - (box.frontTopLeft() - box.origin));
}

// Runs `draw` inside a frame and returns the lines it left for that frame.
template <class Draw>
std::vector<engine::DebugLine> LinesOf(engine::TestEngine& engine, Draw draw) {
  std::vector<engine::DebugLine> lines;
  engine::World& world = engine.GetWorld();
  int hook = world.AddStageHook(engine::FrameStage::Tweens, [&] {
    draw();
    lines = world.Service<engine::DebugLines>().Lines();
  });
  engine.Step();
  world.RemoveStageHook(hook);
  return lines;
}

TEST(DebugDrawing, ABoxIsTwelveEdgesFrontBackThenSides) {
  engine::TestEngine engine;
  auto lines = LinesOf(engine, [] {
    DebugHelper::DrawBox(Tovik::Base::Box({0, 0, 0}, {1, 2, 3}), {1, 0, 0, 1}, 2.0f, true);
  });
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0].start, glm::vec3(-1, 2, -3));  // front top left to front top right
  EXPECT_EQ(lines[0].end, glm::vec3(1, 2, -3));
  EXPECT_EQ(lines[4].start, glm::vec3(-1, 2, 3));   // back top left
  EXPECT_EQ(lines[8].end, glm::vec3(-1, 2, 3));     // side: front top left to back top left
  for (const auto& line : lines) {
    EXPECT_TRUE(line.depthTest);
    EXPECT_EQ(line.color, glm::vec4(1, 0, 0, 1));
  }
  engine.StepSeconds(1.0);
  EXPECT_EQ(engine.GetWorld().Service<engine::DebugLines>().Lines().size(), 12u);  // drawn for 2 s
}

TEST(DebugDrawing, ASweepWithNoDirectionDrawsBothBoxesInPlaceAndEightZeroLines) {
  engine::TestEngine engine;
  auto lines = LinesOf(engine, [] {
    DebugHelper::DrawBoxCastBox({1, 1, 1}, {0.5f, 0.5f, 0.5f}, glm::quat(1, 0, 0, 0), {0, 0, 0.000001f}, 4.0f,
                                {0, 1, 0, 1});
  });
  ASSERT_EQ(lines.size(), 8u + 12u + 12u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(lines[i].start, lines[i].end) << i;
    EXPECT_TRUE(lines[i].depthTest);
  }
  EXPECT_EQ(lines[0].start, glm::vec3(0.5f, 0.5f, 1.5f));  // back bottom left first
  for (int i = 8; i < 32; ++i) EXPECT_FALSE(lines[i].depthTest) << i;
  EXPECT_EQ(lines[8].start, lines[20].start);  // the end box lies on the start box
}

TEST(DebugDrawing, ASweepJoinsEachCornerToTheSameCornerOfTheEndBox) {
  engine::TestEngine engine;
  auto lines = LinesOf(engine, [] {
    DebugHelper::DrawBoxCastBox({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), {0, 0, 2}, 5.0f, {1, 1, 1, 1});
  });
  ASSERT_EQ(lines.size(), 32u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i].end - lines[i].start, glm::vec3(0, 0, 5)) << i;
}

}  // namespace
