// Curves and gradients read from data files.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/curves/CurveFields.h"
#include "engine/testing/TestEngine.h"

namespace {

class Fading : public engine::Component {
  M3D_TYPE(Fading, engine::Component)

 public:
  // The names given here are the keys the JSON below uses.
  static void Describe(engine::TypeBuilder<Fading>& type) {
    type.Field("size", &Fading::size);
    type.Field("colour", &Fading::colour);
  }
  engine::Curve size;
  engine::Gradient colour;
};

// Registers the type before loading, since the JSON refers to it by name, and wraps the given
// component text in a scene with one object. If nothing was loaded, at(0) throws instead of
// reading past the end.
engine::SceneObject& LoadOne(engine::TestEngine& engine, const char* components) {
  engine::TypeRegistry::Register<Fading>();
  auto roots = engine.LoadSceneJson(std::string(R"({"objects": [{"name": "F", "components": [)") + components + "]}]}");
  return *roots.at(0);
}

// A key is written as time and value, with the in and out tangents as an optional third and fourth
// number.
TEST(CurveFields, ACurveReadsKeysWithAndWithoutTangents) {
  engine::TestEngine engine;
  auto* f = LoadOne(engine, R"({"type": "Fading", "size": [[0, 1], [1, 0, -2, -3]]})").GetComponent<Fading>();
  ASSERT_EQ(f->size.KeyCount(), 2);
  EXPECT_FLOAT_EQ(f->size.Evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(f->size.Key(1).inTangent, -2.0f);
  EXPECT_FLOAT_EQ(f->size.Key(1).outTangent, -3.0f);
  EXPECT_TRUE(engine.Errors().empty());
}

// Of the four keys, one has no value and one has text for its value, which gives two errors. The
// bad key at time 1 does not take up that time, so the good one after it is kept.
TEST(CurveFields, ABadKeyIsReportedWithItsPlaceAndTheOthersKept) {
  engine::TestEngine engine;
  auto* f = LoadOne(engine, R"({"type": "Fading", "size": [[0, 1], [0.5], [1, "x"], [1, 2]]})").GetComponent<Fading>();
  EXPECT_EQ(f->size.KeyCount(), 2);
  ASSERT_EQ(engine.Errors().size(), 2u);
  // The path ends in the key's index as written in the file, here 1.
  EXPECT_NE(engine.Errors()[0].find("/objects/0/components/0/size/1"), std::string::npos) << engine.Errors()[0];
}

// A colour key is red, green, blue and time; an alpha key is alpha and time. At time 1 the last
// keys give blue with alpha 0.
TEST(CurveFields, AGradientReadsColourAndAlphaKeysAndItsMode) {
  engine::TestEngine engine;
  auto* f = LoadOne(engine, R"({"type": "Fading", "colour": {"colors": [[1, 0, 0, 0], [0, 0, 1, 1]],
                                 "alphas": [[1, 0], [0, 1]], "mode": "fixed"}})")
                .GetComponent<Fading>();
  EXPECT_EQ(f->colour.Mode(), engine::GradientBlend::Fixed);
  ASSERT_EQ(f->colour.ColorKeys().size(), 2u);
  EXPECT_EQ(f->colour.Evaluate(1.0f), glm::vec4(0, 0, 1, 0));
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
