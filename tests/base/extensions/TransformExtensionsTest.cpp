/*
 * Checks the transform helpers on a small car: lookup by name or path, setting a layer or sorting
 * layer down a subtree, and changing one scale axis. The fixture builds the tree for each test
 * with an inactive branch, because the helpers differ there: Find and SetLayerRecursive reach
 * inactive objects, SetSortingLayerRecursive does not. Missing children and bad layers are
 * reported through the engine's error log, which the tests read back.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/extensions/TransformExtensions.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"

namespace {

namespace Transforms = Tovik::Base::TransformExtensions;

class Wheel : public engine::Component {
  M3D_TYPE(Wheel, engine::Component)
};

// Car
//  |- Body
//  |   |- Wheel (Wheel)
//  |   '- Spare, inactive (Wheel)
//  |       '- Bolt
//  '- Wheel (no Wheel component: a name taken twice, at two depths)
class TransformHelpers : public ::testing::Test {
 protected:
  TransformHelpers() {
    car = engine.Create("Car");
    body = engine.Create("Body", car);
    frontWheel = engine.Create("Wheel", body)->AddComponent<Wheel>();
    spare = engine.Create("Spare", body);
    spareWheel = spare->AddComponent<Wheel>();
    bolt = engine.Create("Bolt", spare);
    // Only Spare is switched off. Bolt is inactive just through its parent.
    spare->SetActive(false);
    // No pointer is kept: this object is there to be found by name in place of Body/Wheel.
    engine.Create("Wheel", car);
  }

  engine::TestEngine engine;
  engine::SceneObject* car = nullptr;
  engine::SceneObject* body = nullptr;
  engine::SceneObject* spare = nullptr;
  engine::SceneObject* bolt = nullptr;
  Wheel* frontWheel = nullptr;
  Wheel* spareWheel = nullptr;
};

TEST_F(TransformHelpers, FindFollowsNamesAndPathsBelowTheTransform) {
  engine::Transform& t = car->GetTransform();
  EXPECT_EQ(Transforms::Find<Wheel>(t, "Body/Wheel"), frontWheel);
  EXPECT_EQ(Transforms::Find<Wheel>(t, "Body/Spare"), spareWheel) << "inactive children are found";
  EXPECT_EQ(Transforms::Find<Wheel>(body->GetTransform(), "Wheel"), frontWheel);
  EXPECT_EQ(Transforms::FindChild(t, "Body/Spare/Bolt"), &bolt->GetTransform());
  EXPECT_EQ(Transforms::Find<Wheel>(t, "Wheel"), nullptr) << "a direct child only, without a Wheel";
  // The null above logs nothing, because the child exists and only lacks the component. A missing
  // child is what counts as an error.
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(TransformHelpers, FindOfAMissingChildIsAnError) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"no such name", "Trunk"},
      {"a grandchild by its name alone", "Bolt"},
      {"a path broken in the middle", "Body/Trunk/Wheel"},
      {"the transform's own name", "Car"},
      {"an empty path", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors add up across the loop, so clearing them lets each case expect exactly one.
    engine.Log().Clear();
    EXPECT_EQ(Transforms::Find<Wheel>(car->GetTransform(), c.path), nullptr);
    ASSERT_EQ(engine.Errors().size(), 1u);
    // The message gives the whole path, even when only its middle part is missing.
    EXPECT_EQ(engine.Errors()[0],
              std::string("TransformExtensions::Find(): no child \"") + c.path + "\" below Car");
  }
}

TEST_F(TransformHelpers, SetLayerRecursiveReachesEveryDescendantActiveOrNot) {
  Transforms::SetLayerRecursive(car->GetTransform(), 12);
  car->ForEachInHierarchy([](engine::SceneObject& o) {
    SCOPED_TRACE(o.Name());
    EXPECT_EQ(o.Layer(), 12);
  });
  // Checked directly too, so the test does not rest on the walk above reaching objects in the
  // inactive branch.
  EXPECT_EQ(bolt->Layer(), 12);

  // A second value on a subtree: 12 left on Car and 3 on Bolt show where the change starts and how
  // deep it goes.
  Transforms::SetLayerRecursive(body->GetTransform(), 3);
  EXPECT_EQ(car->Layer(), 12) << "the parent is not touched";
  EXPECT_EQ(bolt->Layer(), 3);
}

TEST_F(TransformHelpers, SetLayerRecursiveRefusesALayerOutsideTheRange) {
  // A valid layer first, which logs nothing. Finding 5 everywhere afterwards shows that the two
  // refused calls changed no object, not even the top one.
  Transforms::SetLayerRecursive(car->GetTransform(), 5);
  Transforms::SetLayerRecursive(car->GetTransform(), 32);
  Transforms::SetLayerRecursive(car->GetTransform(), -1);
  EXPECT_EQ(engine.Errors().size(), 2u);
  car->ForEachInHierarchy([](engine::SceneObject& o) { EXPECT_EQ(o.Layer(), 5) << o.Name(); });
}

TEST_F(TransformHelpers, SetLocalScaleXKeepsYAndZ) {
  // Three different values, so a swapped or overwritten axis would show.
  body->GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
  Transforms::SetLocalScaleX(body->GetTransform(), -0.5f);
  EXPECT_EQ(body->GetTransform().LocalScale(), glm::vec3(-0.5f, 3.0f, 4.0f));
}

}  // namespace

namespace {

TEST_F(TransformHelpers, SetSortingLayerRecursiveReachesOnlyRenderersOnActiveObjects) {
  auto* onBody = body->AddComponent<engine::MeshRenderer>();
  // Bolt tests the indirect case: skipping just the objects that are switched off themselves would
  // still change this renderer.
  auto* onBolt = bolt->AddComponent<engine::MeshRenderer>();
  auto* onSpare = spare->AddComponent<engine::MeshRenderer>();
  Transforms::SetSortingLayerRecursive(car->GetTransform(), "Front");
  EXPECT_EQ(onBody->sortingLayer, "Front");
  EXPECT_EQ(onSpare->sortingLayer, "Default") << "the spare is inactive";
  EXPECT_EQ(onBolt->sortingLayer, "Default") << "below an inactive object";
}

}  // namespace
