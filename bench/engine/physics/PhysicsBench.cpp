// One fixed step of 300 convex hulls dropping onto a floor and settling: through engine/physics
// (objects with RigidBody and MeshCollider components) beside the same scene built on raw Bullet.
// Every 200 steps (4 s: a drop, the settling and some sleep) the items are put back where they
// started, outside the timing, so each figure averages the whole life of a drop.
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr int kItems = 300;
constexpr int kStepsPerDrop = 200;
constexpr float kDt = 0.02f;

std::shared_ptr<engine::Mesh> ItemMesh() {
  auto mesh = engine::Mesh::MakeShape(engine::MeshShape::RoundedBox, glm::vec3(0.5f));
  return mesh;
}

// A 10 x 10 grid, three layers high, a little apart so that the items tumble into each other.
glm::vec3 StartOf(int i) {
  const int x = i % 10, z = (i / 10) % 10, y = i / 100;
  return {(x - 4.5f) * 0.7f, 1.0f + y * 0.8f + (x % 2) * 0.1f, (z - 4.5f) * 0.7f};
}

// The floor and the items of the engine-side scenes; items start inactive so that each joins the
// physics once its collider has its mesh.
std::vector<engine::RigidBody*> MakeItemScene(engine::World& world) {
  engine::SceneObject* floor = world.CreateObject("Floor");
  floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
  auto mesh = ItemMesh();
  std::vector<engine::RigidBody*> items;
  for (int i = 0; i < kItems; ++i) {
    engine::SceneObject* item = world.CreateObject("Item");
    item->SetActive(false);
    item->GetTransform().SetPosition(StartOf(i));
    item->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    items.push_back(item->AddComponent<engine::RigidBody>());
    item->SetActive(true);
  }
  return items;
}

// Puts every item back at its start, at rest and awake, for the next drop.
void RestartDrop(const std::vector<engine::RigidBody*>& items) {
  for (int i = 0; i < kItems; ++i) {
    items[i]->GetTransform().SetPositionAndRotation(StartOf(i), glm::quat(1, 0, 0, 0));
    items[i]->SetVelocity(glm::vec3(0.0f));
    items[i]->SetAngularVelocity(glm::vec3(0.0f));
    items[i]->WakeUp();
  }
}

// Times `step` once per iteration, restarting the drop (untimed) every kStepsPerDrop steps.
template <class Step>
void TimeDrops(benchmark::State& state, const std::vector<engine::RigidBody*>& items, Step step) {
  int steps = 0;
  for (auto _ : state) {
    if (++steps % kStepsPerDrop == 0) {
      state.PauseTiming();
      RestartDrop(items);
      state.ResumeTiming();
    }
    step();
  }
}

void BM_EnginePhysicsStep(benchmark::State& state) {
  engine::World world;
  world.CreateScene("Bench");
  engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
  std::vector<engine::RigidBody*> items = MakeItemScene(world);
  TimeDrops(state, items, [&] { physics.StepOnce(); });
  benchmark::DoNotOptimize(items[0]->GetTransform().Position());
}

void BM_WorldFrameWithOneStep(benchmark::State& state) {
  // The same through the whole frame loop, for reference: one frame of 0.02 s owes one step.
  engine::World world;
  world.CreateScene("Bench");
  world.Service<engine::PhysicsWorld>();
  std::vector<engine::RigidBody*> items = MakeItemScene(world);
  TimeDrops(state, items, [&] { world.RunFrame(kDt); });
}

// The hull the MeshCollider builds, made the same way.
std::unique_ptr<btConvexHullShape> RawHull(const engine::Mesh& mesh) {
  btConvexHullShape full;
  for (const engine::MeshVertex& v : mesh.Vertices())
    full.addPoint(btVector3(v.position.x, v.position.y, v.position.z), false);
  full.recalcLocalAabb();
  full.optimizeConvexHull();
  auto hull = std::make_unique<btConvexHullShape>();
  if (full.getNumPoints() > engine::MeshCollider::kMaxHullPoints) {
    full.setMargin(0.0f);
    btShapeHull simplified(&full);
    simplified.buildHull(0.0f);
    for (int i = 0; i < simplified.numVertices(); ++i)
      hull->addPoint(simplified.getVertexPointer()[i], false);
  } else {
    for (int i = 0; i < full.getNumPoints(); ++i) hull->addPoint(full.getUnscaledPoints()[i], false);
  }
  hull->recalcLocalAabb();
  hull->setMargin(0.01f);
  return hull;
}

void BM_RawBulletStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
  dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));

  btBoxShape floorShape(btVector3(20.0f, 0.5f, 20.0f));
  btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &floorShape));
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
  dynamics.addRigidBody(&floor);

  auto mesh = ItemMesh();
  std::vector<std::unique_ptr<btConvexHullShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto place = [](btRigidBody& body, int i) {
    const glm::vec3 p = StartOf(i);
    const btTransform pose(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.activate(true);
  };
  for (int i = 0; i < kItems; ++i) {
    shapes.push_back(RawHull(*mesh));  // one shape per item, as each collider owns its own
    btVector3 inertia;
    shapes.back()->calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    // The RigidBody's default angular damping (0.05 per second) in Bullet's terms.
    bodies.back()->setDamping(0.0f, 1.0f - std::pow(1.0f + kDt * 0.05f, -1.0f / kDt));
    place(*bodies.back(), i);
    dynamics.addRigidBody(bodies.back().get());
  }
  int step = 0;
  for (auto _ : state) {
    if (++step % kStepsPerDrop == 0) {
      state.PauseTiming();
      for (int i = 0; i < kItems; ++i) place(*bodies[i], i);
      state.ResumeTiming();
    }
    dynamics.stepSimulation(kDt, 1, kDt);
  }
  for (auto& body : bodies) dynamics.removeRigidBody(body.get());
  dynamics.removeRigidBody(&floor);
}

}  // namespace

BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond)->Iterations(4000);
BENCHMARK(BM_EnginePhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(4000);
BENCHMARK(BM_WorldFrameWithOneStep)->Unit(benchmark::kMicrosecond)->Iterations(4000);

BENCHMARK_MAIN();
