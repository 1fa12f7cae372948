// Start values in data: constants, ranges, colour ranges and gradients, and what bad values do.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/MinMax.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::MinMaxMode;
using engine::ParticleSystem;

// Reads start values out of small pieces of component JSON and checks the modes and bounds they
// end up with, then draws from such values directly. Load wraps the piece in an object that is
// inactive, so the system is not turned on and its fields can be compared just as the data left
// them. The types are registered before the object is made, because the JSON names its component
// by type. Load gives null when no object came out, so its callers assert on the result before
// they read a field.
ParticleSystem* Load(engine::TestEngine& engine, const std::string& fields) {
  engine::RegisterRenderTypes();
  engine::RegisterFxTypes();
  engine.GetScene();
  engine::SceneObject* o = engine.InstantiateJson(
      R"({"name": "Fx", "active": false, "components": [{"type": "ParticleSystem", )" + fields + "}]}");
  return o ? o->GetComponent<ParticleSystem>() : nullptr;
}

TEST(MinMaxData, NumbersRangesColoursAndGradientsReadAsTheirModes) {
  struct Case {
    const char* name;
    const char* json;
    MinMaxMode speedMode;
    float min, max;
    MinMaxMode colorMode;
  };
  // A range keeps its numbers in the order written: [6, 2] reads as min 6 and max 2, unsorted.
  const Case cases[] = {
      {"a number is a constant", R"("startSpeed": 3, "startColor": [1, 0, 0, 1])", MinMaxMode::Constant, 3, 3,
       MinMaxMode::Constant},
      {"two numbers are a range", R"("startSpeed": [2, 6], "startColor": [[1, 0, 0, 1], [0, 0, 1, 1]])",
       MinMaxMode::Range, 2, 6, MinMaxMode::Range},
      {"an object is a gradient",
       R"("startSpeed": [6, 2], "startColor": {"colors": [[1, 0, 0, 0.5], [0, 1, 0, 1]]})", MinMaxMode::Range,
       6, 2, MinMaxMode::Gradient},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TestEngine engine;
    ParticleSystem* fx = Load(engine, c.json);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->startSpeed.mode, c.speedMode);
    EXPECT_FLOAT_EQ(fx->startSpeed.min, c.min);
    EXPECT_FLOAT_EQ(fx->startSpeed.max, c.max);
    EXPECT_EQ(fx->startColor.mode, c.colorMode);
    // Good data has to load without a single log line, not just without errors.
    EXPECT_TRUE(engine.Log().Lines().empty());
  }
}

TEST(MinMaxData, ABadValueIsReportedWithItsPlaceAndKeepsTheDefault) {
  engine::TestEngine engine;
  ParticleSystem* fx = Load(engine, R"("startSpeed": [1, 2, 3], "startColor": "red")");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->startSpeed.mode, MinMaxMode::Constant);
  // Three numbers fit neither form, so the whole value is dropped: the default 5 stays, not the
  // leading 1.
  EXPECT_FLOAT_EQ(fx->startSpeed.min, 5.0f);
  EXPECT_EQ(fx->startColor.min, glm::vec4(1.0f));
  // Two errors show that the first bad field does not end the reading of the others.
  ASSERT_EQ(engine.Errors().size(), 2u);
  // Keys are read in name order.
  EXPECT_NE(engine.Errors()[0].find("/startColor: expected a colour"), std::string::npos)
      << engine.Errors()[0];
  EXPECT_NE(engine.Errors()[1].find("/startSpeed: expected a number or a range"), std::string::npos)
      << engine.Errors()[1];
}

TEST(MinMaxDraw, RangesStayWithinTheirBoundsAndGradientsPickTheirKeys) {
  // A fixed seed makes the count of reds below repeatable.
  engine::Random::Seed(7);
  // The bounds are given high to low on purpose; draws must still fall in 2 to 4.
  const engine::MinMaxFloat range = engine::MinMaxFloat::Between(4.0f, 2.0f);
  // With the Fixed blend a draw takes one key's colour unmixed: 0.3 falls to red, 0.8 to blue. No
  // alpha keys means alpha 1.
  const engine::GradientColorKey keys[] = {{{1, 0, 0}, 0.5f}, {{0, 0, 1}, 1.0f}};
  const engine::MinMaxColor palette =
      engine::MinMaxColor::FromGradient(engine::Gradient(keys, {}, engine::GradientBlend::Fixed));
  int reds = 0;
  for (int i = 0; i < 200; ++i) {
    const float v = range.Draw();
    EXPECT_GE(v, 2.0f);
    EXPECT_LE(v, 4.0f);
    const glm::vec4 c = palette.Draw();
    EXPECT_TRUE(c == glm::vec4(1, 0, 0, 1) || c == glm::vec4(0, 0, 1, 1));
    reds += c.r > 0.5f ? 1 : 0;
  }
  // Each key covers half of the gradient, so about 100 of 200 draws are red; 60 and 140 leave wide
  // room for chance.
  EXPECT_GT(reds, 60);
  EXPECT_LT(reds, 140);
  EXPECT_FLOAT_EQ(range.Largest(), 4.0f);
}

}  // namespace
