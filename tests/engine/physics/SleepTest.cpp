// Sleep: bodies that start to roll or slide slowly are not put to sleep on the way; a resting body
// sleeps beside a body that keeps moving; a heap put to sleep stays where it is when woken; a
// sleeping body is woken by a body moving into it and by code, and moves as the body it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using physicstest::ExpectNear;

class Sleep : public physicstest::PhysicsScene {
 protected:
  /// A static board tilted by `degrees` about z, its top face through (0, 0, z).
  void Ramp(float degrees, float z) {
    engine::SceneObject* ramp = engine.Create("Ramp");
    const glm::quat tilt = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    ramp->GetTransform().SetPositionAndRotation(tilt * glm::vec3(0.0f, -0.25f, 0.0f) + glm::vec3(0, 0, z),
                                                tilt);
    ramp->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 0.5f, 4.0f});
  }

  engine::RigidBody* Ball(glm::vec3 position, float radius) {
    engine::SceneObject* ball = engine.Create("Ball");
    ball->GetTransform().SetPosition(position);
    auto* body = ball->AddComponent<engine::RigidBody>();
    ball->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return body;
  }
};

TEST_F(Sleep, ABodyThatStartsToRollOrSlideSlowlyIsNeverPutToSleepOnTheWay) {
  // Each starts from rest and gathers speed slowly, so that it covers little ground in its first
  // half second: a ball rolling down a gentle slope against its rolling friction, a crate sliding
  // down a slope a little steeper than its friction holds.
  struct Case {
    const char* name;
    float degrees;
    bool ball;
    float travel;  // metres down the slope after 3 s, at least
  };
  const Case cases[] = {{"ball on 8 degrees", 8.0f, true, 1.0f}, {"crate on 33 degrees", 33.0f, false, 0.6f}};
  std::vector<engine::RigidBody*> bodies;
  std::vector<glm::vec3> starts;
  for (const Case& c : cases) {
    const float z = 10.0f * static_cast<float>(bodies.size());
    Ramp(c.degrees, z);
    const glm::quat tilt = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    starts.push_back(tilt * glm::vec3(0.0f, c.ball ? 0.35f : 0.5f, 0.0f) + glm::vec3(0.0f, 0.0f, z));
    bodies.push_back(c.ball ? Ball(starts.back(), 0.35f) : Crate(starts.back()));
    bodies.back()->GetTransform().SetRotation(tilt);
  }
  std::vector<bool> slept(bodies.size(), false);
  for (int step = 0; step < 150; ++step) {
    Physics().StepOnce();
    for (std::size_t i = 0; i < bodies.size(); ++i) slept[i] = slept[i] || bodies[i]->IsSleeping();
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_FALSE(slept[i]);
    EXPECT_GT(glm::length(bodies[i]->Position() - starts[i]), cases[i].travel);
  }
}

TEST_F(Sleep, ABodyRestingInAHeapSleepsWhileAnotherPartOfTheHeapStillMoves) {
  // A row of crates in a chain of contacts, the last one carried up and down by a lift that never
  // stops: the crates beside the lift stay awake, the crates farther along sleep.
  Floor();
  engine::RigidBody* lift = Crate({4.0f, 0.5f, 0.0f});
  lift->SetKinematic(true);
  std::vector<engine::RigidBody*> row;
  for (int i = 0; i < 4; ++i) row.push_back(Crate({static_cast<float>(i), 0.5f, 0.0f}));
  for (int step = 0; step < 200; ++step) {
    lift->MovePosition({4.0f, 0.5f + 0.05f * std::sin(step * 0.2f), 0.0f});
    Physics().StepOnce();
  }
  EXPECT_FALSE(row[3]->IsSleeping()) << "touches the lift";
  EXPECT_TRUE(row[0]->IsSleeping());
  EXPECT_TRUE(row[1]->IsSleeping());
  for (engine::RigidBody* crate : row)
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f) << "still stands on the floor";
}

TEST_F(Sleep, AHeapPutToSleepStaysWhereItIsWhenWoken) {
  // Sixty items of the game's shapes dropped in a heap: once all sleep, waking them all and
  // letting them move for 2 s shows whether any slept on its way somewhere (tipping, sliding,
  // held up only by a sleeping neighbour that was itself still going).
  Floor(0, {40.0f, 1.0f, 40.0f});
  const engine::MeshShape shapes[] = {engine::MeshShape::Sphere,   engine::MeshShape::RoundedBox,
                                      engine::MeshShape::Cylinder, engine::MeshShape::Capsule,
                                      engine::MeshShape::Torus,    engine::MeshShape::Box};
  std::vector<engine::RigidBody*> heap;
  for (int i = 0; i < 60; ++i) {
    engine::SceneObject* item = engine.Create("Item");
    item->SetActive(false);
    const int cell = i % 16, layer = i / 16;
    item->GetTransform().SetPosition(
        {(cell % 4 - 1.5f) * 0.8f, 0.5f + 0.8f * layer, (cell / 4 - 1.5f) * 0.8f});
    item->GetTransform().SetRotation(glm::quat(glm::vec3(0.7f * i, 1.3f * i, 0.0f)));
    item->GetTransform().SetLocalScale(i % 6 == 5 ? glm::vec3(0.9f, 0.12f, 0.12f) : glm::vec3(0.6f));
    item->AddComponent<engine::MeshCollider>()->SetMesh(engine::Mesh::MakeShape(shapes[i % 6]));
    heap.push_back(item->AddComponent<engine::RigidBody>());
    item->SetActive(true);
  }
  auto allAsleep = [&] {
    return std::all_of(heap.begin(), heap.end(), [](auto* b) { return b->IsSleeping(); });
  };
  for (int step = 0; step < 750 && !allAsleep(); ++step) Physics().StepOnce();
  ASSERT_TRUE(allAsleep()) << "within 15 s";
  std::vector<glm::vec3> slept;
  for (engine::RigidBody* body : heap) slept.push_back(body->Position());
  for (engine::RigidBody* body : heap) body->WakeUp();
  engine.StepSeconds(2.0);
  std::vector<float> moved;
  for (std::size_t i = 0; i < heap.size(); ++i) moved.push_back(glm::length(heap[i]->Position() - slept[i]));
  std::sort(moved.begin(), moved.end());
  EXPECT_LT(moved[moved.size() / 2], 0.01f) << "the middle one";
  EXPECT_LT(moved[moved.size() * 9 / 10], 0.03f) << "nine in ten";
  EXPECT_LT(moved.back(), 0.1f) << "the farthest";
}

TEST_F(Sleep, ASleepingBodyWakesWhenABodyMovesIntoItAndIsPushedAsItWouldBeAwake) {
  // Crates resting against each other; a ball thrown at the first one shoves both along.
  Floor();
  engine::RigidBody* first = Crate({0.0f, 0.5f, 0.0f});
  engine::RigidBody* second = Crate({1.0f, 0.5f, 0.0f});
  engine.StepSeconds(2.0);
  ASSERT_TRUE(first->IsSleeping());
  ASSERT_TRUE(second->IsSleeping());
  engine::RigidBody* ball = Ball({-3.0f, 0.5f, 0.0f}, 0.5f);
  ball->SetMass(4.0f);
  ball->SetVelocity({8.0f, 0.0f, 0.0f});
  engine.StepSeconds(2.0);
  EXPECT_GT(first->Position().x, 0.05f) << "shoved by the ball";
  EXPECT_GT(second->Position().x, 1.05f) << "shoved by the first crate";
  EXPECT_LT(first->Position().x, second->Position().x - 0.95f) << "not through it";
}

TEST_F(Sleep, CodeWakesASleepingBodyAndItMovesWithItsOwnMassAndGravity) {
  struct Case {
    const char* name;
    void (*wake)(engine::RigidBody&);
    glm::vec3 velocity;  // right after the call
  };
  const Case cases[] = {
      {"impulse",
       [](engine::RigidBody& b) {
         b.AddForce({4.0f, 0.0f, 0.0f}, engine::ForceMode::Impulse);
       },
       {2.0f, 0.0f, 0.0f}},
      {"velocity",
       [](engine::RigidBody& b) {
         b.SetVelocity({2.0f, 0.0f, 0.0f});
       },
       {2.0f, 0.0f, 0.0f}},
      {"lifted",
       [](engine::RigidBody& b) {
         b.GetTransform().SetPosition(b.GetTransform().Position() + glm::vec3(0, 2, 0));
       },
       glm::vec3(0.0f)},
      {"woken", [](engine::RigidBody& b) { b.WakeUp(); }, glm::vec3(0.0f)},
  };
  Floor(0, {40.0f, 1.0f, 40.0f});
  std::vector<engine::RigidBody*> crates;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    crates.push_back(Crate({0.0f, 0.5f, 4.0f * static_cast<float>(i)}));
    crates.back()->SetMass(2.0f);
  }
  engine.StepSeconds(2.0);
  for (std::size_t i = 0; i < crates.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(crates[i]->IsSleeping());
    cases[i].wake(*crates[i]);
    ExpectNear(crates[i]->Velocity(), cases[i].velocity, 1e-4f);
  }
  engine.StepSeconds(0.1);
  for (std::size_t i = 0; i < crates.size(); ++i) EXPECT_FALSE(crates[i]->IsSleeping()) << cases[i].name;
  engine.StepSeconds(3.0);
  for (std::size_t i = 0; i < crates.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(crates[i]->Position().y, 0.5f, 0.03f) << "fell back onto the floor";
    EXPECT_TRUE(crates[i]->IsSleeping());
    if (cases[i].velocity.x > 0.0f) {
      EXPECT_GT(crates[i]->Position().x, 0.1f);
    }
  }
}

}  // namespace
