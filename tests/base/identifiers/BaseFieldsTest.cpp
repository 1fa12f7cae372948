// The base library's value types can be fields of components and data assets, read from data like
// the engine's own.
#include <gtest/gtest.h>

#include <cmath>

#include "base/identifiers/TovikId.h"
#include "base/math/MinMax.h"
#include "base/math/PositionAndRotation.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/testing/TestEngine.h"

namespace {

// The kind passes itself as the template argument, which makes it a type of its own, and inherits
// the constructors so that it can be made from a text.
struct PackId : Tovik::Base::TovikId<PackId> {
  using TovikId::TovikId;
};

class Tuned : public engine::Component {
  M3D_TYPE(Tuned, engine::Component)

 public:
  // The names given here are the keys that the JSON in the tests uses for the fields.
  static void Describe(engine::TypeBuilder<Tuned>& type) {
    type.Field("range", &Tuned::range);
    type.Field("pose", &Tuned::pose);
    type.Field("pack", &Tuned::pack);
  }
  Tovik::Base::MinMax range{1.0f, 2.0f};
  Tovik::Base::PositionAndRotation pose;
  PackId pack{"first"};
};

// Registers Tuned first, because the JSON names the type by text. The fields text is spliced in
// right after the type entry, so it must start with a comma. Gives null when no object was loaded.
Tuned* Load(engine::TestEngine& engine, const std::string& fields) {
  engine::TypeRegistry::Register<Tuned>();
  auto roots = engine.LoadSceneJson(R"({"objects": [{"name": "T", "components": [{"type": "Tuned")" +
                                    fields + "}]}]}");
  return roots.empty() ? nullptr : roots[0]->GetComponent<Tuned>();
}

TEST(BaseValueFields, MinMaxPoseAndIdentifiersAreReadFromData) {
  engine::TestEngine engine;
  Tuned* t = Load(engine, R"(, "range": {"min": 5, "max": 2}, "pose": {"position": [1, 2, 3],
      "rotation": [0, 180, 0]}, "pack": "Wheels")");
  ASSERT_NE(t, nullptr);
  // The two-bound constructor would sort 5 and 2, so this shows that loading does not go through
  // it.
  EXPECT_EQ(t->range.min, 5.0f) << "read as it stands: an inverted range stays inverted";
  EXPECT_EQ(t->range.max, 2.0f);
  EXPECT_EQ(t->pose.position, glm::vec3(1, 2, 3));
  // A half turn about y has y = sin(90 degrees) = 1, but q and -q are the same turn, so the sign
  // is dropped.
  EXPECT_NEAR(std::abs(t->pose.rotation.y), 1.0f, 1e-6f) << "a half turn about y";
  EXPECT_EQ(t->pack, PackId("Wheels"));
  EXPECT_TRUE(engine.Errors().empty());

  // Instantiating copies them.
  engine::SceneObject* copy = engine.GetWorld().Instantiate(t->Owner());
  // The text differs from the default "first", so a copy made from defaults alone would fail here.
  EXPECT_EQ(copy->GetComponent<Tuned>()->pack, PackId("Wheels"));
  EXPECT_EQ(copy->GetComponent<Tuned>()->range.max, 2.0f);
}

TEST(BaseValueFields, AnIdentifierThatIsNotTextIsAnErrorAndKeepsItsValue) {
  engine::TestEngine engine;
  Tuned* t = Load(engine, R"(, "pack": 7)");
  ASSERT_NE(t, nullptr);
  // The bad value costs only its own field: the component still loads, and the one error names the
  // field.
  EXPECT_EQ(t->pack, PackId("first"));
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_NE(engine.Errors()[0].find("pack"), std::string::npos) << engine.Errors()[0];
}

}  // namespace
