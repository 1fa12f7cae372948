/*
 * Builds one scene object from JSON text in a test engine and checks that the component's two
 * numbers arrive as written, with no error logged.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestEngine.h"
#include "runner/RunnerTypes.h"
#include "runner/SegmentPositioner.h"

namespace {

using Tovik::Runner::SegmentPositioner;

TEST(SegmentPositioners, BothNumbersComeFromDataAndSurviveInstantiation) {
  // Registration comes first, so that the type name in the JSON can be matched to a component.
  Tovik::Runner::RegisterRunnerTypes();
  engine::TestEngine engine;

  engine::SceneObject* object = engine.InstantiateJson(
      R"({"name": "Coin", "components": [{"type": "SegmentPositioner", "position": 2.5, "x": -1.25}]})");

  ASSERT_NE(object, nullptr);
  auto* positioner = object->GetComponent<SegmentPositioner>();
  ASSERT_NE(positioner, nullptr);
  EXPECT_FLOAT_EQ(positioner->position, 2.5f);
  EXPECT_FLOAT_EQ(positioner->x, -1.25f);
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
