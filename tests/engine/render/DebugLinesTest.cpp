/*
 * Checks how long debug lines stay listed, from a single frame up to a duration in game time. The
 * fixture hooks into the Render stage and notes how many lines are listed there, which is what a
 * renderer would see. The hook can also draw a line itself, after counting, so a line's life can
 * be followed from the middle of a frame.
 */
#include <gtest/gtest.h>

#include "engine/render/DebugLines.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Counts the lines the renderer would see at each frame's Render stage.
class DebugLineLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.GetWorld().AddStageHook(FrameStage::Render, [this] {
      // The count is taken before the hook draws, so a line drawn here first shows in the next
      // entry.
      seen.push_back(engine.GetWorld().Service<DebugLines>().Lines().size());
      if (drawDuringFrame) DrawLine({0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1}, durationDuringFrame);
      // Cleared after one use, so stepping many frames adds one line and not one per frame.
      drawDuringFrame = false;
    });
  }
  TestEngine engine;
  std::vector<std::size_t> seen;
  bool drawDuringFrame = false;
  float durationDuringFrame = 0.0f;
};

TEST_F(DebugLineLifetime, OneFrameLineShowsInItsFrameOnly) {
  engine.Step(1);
  DrawLine({0, 0, 0}, {0, 1, 0});
  const auto& lines = engine.GetWorld().Service<DebugLines>().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].end, glm::vec3(0, 1, 0));
  EXPECT_TRUE(lines[0].depthTest);
  engine.Step(1);
  EXPECT_TRUE(engine.GetWorld().Service<DebugLines>().Lines().empty());
}

TEST_F(DebugLineLifetime, TimedLineLastsItsDurationOfGameTime) {
  const struct {
    const char* name;
    float duration;
    int framesVisible;  // at 60 frames per second, counting frames after the one it was drawn in
  } cases[] = {
      {"zero", 0.0f, 0}, {"negative", -1.0f, 0}, {"halfSecond", 0.5f, 29}, {"oneFrame", 1.0f / 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.GetWorld().Service<DebugLines>().Clear();
    seen.clear();
    drawDuringFrame = true;
    durationDuringFrame = c.duration;
    engine.Step(40);
    std::size_t after = 0;
    // Entry 0 was taken before the line was drawn, so it is skipped. With one line at most, each
    // later entry is 0 or 1 and the sum is the number of frames it was visible.
    for (std::size_t i = 1; i < seen.size(); ++i) after += seen[i];
    // Adding up 1/60 steps rounds, so one frame either way is accepted: half a second is 30 steps,
    // and 28 to 30 visible frames pass.
    EXPECT_NEAR(static_cast<int>(after), c.framesVisible, 1);
  }
}

TEST_F(DebugLineLifetime, LinesSurviveOnTheNullRendererAndKeepTheirDepthFlag) {
  engine.GetWorld().Service<Renderer>();  // no context: draws nothing
  DrawLine({0, 0, 0}, {0, 0, 1}, {0, 1, 0, 1}, 1.0f, false);
  // Half of the line's one second, so it must still be there.
  engine.Step(30);
  const auto& lines = engine.GetWorld().Service<DebugLines>().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].depthTest);
  EXPECT_EQ(lines[0].color, glm::vec4(0, 1, 0, 1));
  // 61 frames in all, one more than the second needs, which leaves room for rounding.
  engine.Step(31);
  EXPECT_TRUE(engine.GetWorld().Service<DebugLines>().Lines().empty());
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
}  // namespace engine
