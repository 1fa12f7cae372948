// The extension helpers on colliders, rigid bodies and layer masks.
#include <gtest/gtest.h>

#include <vector>

#include "base/extensions/ColliderExtension.h"
#include "base/extensions/LayerMaskHelper.h"
#include "base/extensions/RigidBodyExtensions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/testing/TestEngine.h"

namespace {

namespace lm = Tovik::Base::LayerMaskHelper;

// Numbers outside 0 to 31 are dropped, not wrapped: 40 does not turn into bit 8, and layers 0 and
// 2 alone give 1 + 4 = 5.
TEST(LayerMaskHelpers, MasksFromLayerNumbersIgnoreNumbersOutOfRange) {
  struct Case {
    const char* name;
    std::vector<int> layers;
    int mask;
    // The complement of mask over all 32 bits, so an empty list gives -1, every bit set.
    int excluding;
  };
  const Case cases[] = {
      {"some in range, some not", {0, 2, 40, -1}, 5, ~5},
      {"layer 0 alone", {0}, 1, -2},
      {"none", {}, 0, -1},
      {"layer 31", {31}, static_cast<int>(0x80000000u), 0x7fffffff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lm::GetMask(c.layers), c.mask);
    EXPECT_EQ(lm::GetMaskExcluding(c.layers), c.excluding);
  }
}

TEST(ColliderExtensions, TheComponentIsLookedForOnTheBodysObject) {
  engine::RegisterPhysicsTypes();
  engine::TestEngine engine;
  engine::SceneObject* cart = engine.Create("Cart");
  cart->AddComponent<engine::RigidBody>();
  engine::SceneObject* wheel = engine.Create("Wheel", cart);
  // The collider is on the child and the RigidBody on its parent, so the lookup has to go through
  // the body: Wheel itself has no RigidBody.
  auto* wheelCollider = wheel->AddComponent<engine::BoxCollider>();
  auto* loose = engine.Create("Loose")->AddComponent<engine::BoxCollider>();
  engine.Step();
  engine::RigidBody* found = nullptr;
  EXPECT_TRUE(Tovik::Base::ColliderExtension::TryGetComponentOnBody(*wheelCollider, found));
  EXPECT_EQ(&found->Owner(), cart);
  // found still points at the cart's body here, so the null check below shows that a failed lookup
  // clears it.
  EXPECT_FALSE(Tovik::Base::ColliderExtension::TryGetComponentOnBody(*loose, found));
  EXPECT_EQ(found, nullptr);
}

TEST(RigidBodyExtensions, DragSlowsEachAxisByItsFactorPerFixedStep) {
  engine::RegisterPhysicsTypes();
  engine::TestEngine engine;
  engine::SceneObject* ball = engine.Create("Ball");
  auto* body = ball->AddComponent<engine::RigidBody>();
  body->SetUseGravity(false);
  ball->AddComponent<engine::BoxCollider>();
  engine.Step();
  // Set after the step, with no step following, so the change read below comes from ApplyDrag
  // alone.
  body->SetVelocity({10, 10, 10});
  Tovik::Base::RigidBodyExtensions::ApplyDrag(*body, {1, 0, 0});
  // One call with drag 1 takes x from 10 to 9.8, a factor of 0.98. Drag 0 leaves y and z as they
  // were.
  EXPECT_NEAR(body->Velocity().x, 9.8f, 1e-4f);
  EXPECT_NEAR(body->Velocity().y, 10.0f, 1e-4f);
  EXPECT_NEAR(body->Velocity().z, 10.0f, 1e-4f);
}

}  // namespace
