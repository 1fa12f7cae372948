// A body resting on another that leaves the world (destroyed, switched off, its collider off)
// wakes and falls instead of hanging asleep where it rested.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

namespace {

class SupportGone : public physicstest::PhysicsScene {
 protected:
  SupportGone() { FloorPlane(); }
  /// A dynamic slab 0.4 m high centred at (x, y, 0).
  engine::RigidBody* Slab(float x, float y) {
    engine::SceneObject* slab = engine.Create("Slab");
    slab->SetActive(false);
    slab->GetTransform().SetPosition({x, y, 0.0f});
    slab->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.4f, 0.8f});
    auto* body = slab->AddComponent<engine::RigidBody>();
    slab->SetActive(true);
    return body;
  }
};

TEST_F(SupportGone, ABodyRestingOnOneThatLeavesFalls) {
  struct Case {
    const char* name;
    std::function<void(engine::RigidBody&)> remove;
  };
  const Case cases[] = {
      {"destroyed", [](engine::RigidBody& b) { b.Owner().Destroy(); }},
      {"its object switched off", [](engine::RigidBody& b) { b.Owner().SetActive(false); }},
      {"its collider switched off", [](engine::RigidBody& b) { b.Owner().GetComponent<engine::BoxCollider>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RigidBody* support = Slab(0.0f, 0.2f);
    engine::RigidBody* top = Slab(0.0f, 0.6f);
    const engine::Ref<engine::SceneObject> supportObject(&support->Owner()), topObject(&top->Owner());
    engine.StepSeconds(3.0);
    ASSERT_TRUE(top->IsSleeping());
    ASSERT_NEAR(top->Position().y, 0.6f, 0.02f);
    c.remove(*support);
    engine.StepSeconds(1.5);
    EXPECT_NEAR(top->Position().y, 0.2f, 0.02f) << "it hangs where it rested";
    // The support may be gone already: clear up through handles that go empty when it is.
    for (engine::Ref<engine::SceneObject> left : {supportObject, topObject}) {
      if (left.Get()) left->Destroy();
    }
    engine.Step();
  }
}

}  // namespace
