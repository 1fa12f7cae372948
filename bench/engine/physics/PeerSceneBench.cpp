// The peers' scene: N convex hulls of 42 corners dropped onto a floor, one kinematic body sweeping
// through them and one masked ray cast per 50 Hz step. The same scene runs through engine/physics
// (a floor collider for the floor, as the board has) and on raw Bullet with Bullet's default
// settings (hull margin 0.04, a static plane for the floor, no rolling friction, default sleep
// thresholds and time), so the two columns compare the engine's choices with what a plain Bullet
// user gets. The counter `awake` is the mean number of items awake per step. Arguments: item
// count, seed of the item layout. Every 250 steps (5 s) the drop restarts outside the timing, so
// each figure averages drop, settling and rest.
//
//   build/bench/engine/physics/bench_engine_physics --benchmark_filter=Peer
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ray.h"
#include "engine/core/World.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FloorCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kStepsPerDrop = 250;
constexpr int kItemLayer = 3;
constexpr int kRayLayer = 4;

// A sphere subdivided once from an icosahedron (42 corners), squashed a little so that it rests.
std::vector<glm::vec3> HullPoints() {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<glm::vec3> p = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  std::map<std::pair<int, int>, int> middles;
  for (const auto& f : faces) {
    for (int e = 0; e < 3; ++e) {
      const int a = std::min(f[e], f[(e + 1) % 3]), b = std::max(f[e], f[(e + 1) % 3]);
      if (middles.emplace(std::make_pair(a, b), static_cast<int>(p.size())).second)
        p.push_back((p[a] + p[b]) * 0.5f);
    }
  }
  for (glm::vec3& v : p) v = glm::normalize(v) * glm::vec3(0.35f, 0.25f, 0.3f);
  return p;  // 12 + 30 = 42
}

std::shared_ptr<engine::Mesh> HullMesh() {
  // The collider only reads the corners; one degenerate triangle keeps the mesh valid.
  std::vector<engine::MeshVertex> vertices;
  for (glm::vec3 p : HullPoints()) vertices.push_back({p});
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetGeometry(std::move(vertices), {0, 1, 2});
  return mesh;
}

std::vector<glm::vec3> Layout(int count, int seed) {
  std::mt19937 random(static_cast<std::uint32_t>(seed));
  std::uniform_real_distribution<float> across(-3.0f, 3.0f);
  std::vector<glm::vec3> starts;
  for (int i = 0; i < count; ++i) starts.push_back({across(random), 0.5f + 0.6f * (i / 25), across(random)});
  return starts;
}

// The kinematic paddle's pose at a step: a slow circle through the pile.
glm::vec3 PaddleAt(int step) {
  const float a = static_cast<float>(step) * kDt * 0.8f;
  return {2.5f * std::cos(a), 0.3f, 2.5f * std::sin(a)};
}

engine::Ray RayAt(int step) {
  const float x = -3.0f + static_cast<float>(step % 60) * 0.1f;
  return engine::Ray{{x, 10.0f, 0.5f}, {0.0f, -1.0f, 0.0f}};
}

void BM_PeerSceneRawBullet(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<glm::vec3> starts = Layout(count, static_cast<int>(state.range(1)));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
  dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Bullet's default rest time; the engine's worlds set this process-wide variable to their own.
  gDeactivationTime = 2.0f;

  btStaticPlaneShape floorShape(btVector3(0, 1, 0), 0.0f);
  btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &floorShape));
  dynamics.addRigidBody(&floor, 1, -1);

  btConvexHullShape hull;
  for (glm::vec3 p : HullPoints()) hull.addPoint(btVector3(p.x, p.y, p.z), false);
  hull.recalcLocalAabb();
  btVector3 inertia;
  hull.calculateLocalInertia(1.0f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto place = [&](btRigidBody& body, int i) {
    const btTransform pose(btQuaternion::getIdentity(), btVector3(starts[i].x, starts[i].y, starts[i].z));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.activate(true);
  };
  for (int i = 0; i < count; ++i) {
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &hull, inertia)));
    place(*bodies.back(), i);
    dynamics.addRigidBody(bodies.back().get(), 1 << kItemLayer, -1);
  }
  btBoxShape paddleShape(btVector3(0.4f, 0.3f, 0.4f));
  btRigidBody paddle(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &paddleShape));
  paddle.setCollisionFlags(paddle.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  paddle.setActivationState(DISABLE_DEACTIVATION);
  dynamics.addRigidBody(&paddle, 1, -1);

  int step = 0, rayHits = 0;
  long awake = 0;
  for (auto _ : state) {
    if (++step % kStepsPerDrop == 0) {
      state.PauseTiming();
      for (int i = 0; i < count; ++i) place(*bodies[i], i);
      state.ResumeTiming();
    }
    const glm::vec3 at = PaddleAt(step);
    paddle.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    dynamics.stepSimulation(kDt, 1, kDt);
    const engine::Ray ray = RayAt(step);
    const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z), to = from + btVector3(0, -20, 0);
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    hit.m_collisionFilterMask = 1 << kItemLayer;
    dynamics.rayTest(from, to, hit);
    rayHits += hit.hasHit();
    for (auto& body : bodies) awake += body->isActive();
  }
  state.counters["awake"] = static_cast<double>(awake) / static_cast<double>(step);
  benchmark::DoNotOptimize(rayHits);
  for (auto& body : bodies) dynamics.removeRigidBody(body.get());
  dynamics.removeRigidBody(&paddle);
  dynamics.removeRigidBody(&floor);
}

void BM_PeerSceneEngine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<glm::vec3> starts = Layout(count, static_cast<int>(state.range(1)));
  engine::World world;
  world.CreateScene("Bench");
  engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
  engine::SceneObject* floor = world.CreateObject("Floor");
  floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  floor->AddComponent<engine::FloorCollider>()->SetSize({40.0f, 1.0f, 40.0f});
  auto mesh = HullMesh();
  std::vector<engine::RigidBody*> items;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* item = world.CreateObject("Item");
    item->SetActive(false);
    item->SetLayer(kItemLayer);
    item->GetTransform().SetPosition(starts[i]);
    item->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    items.push_back(item->AddComponent<engine::RigidBody>());
    item->SetActive(true);
  }
  engine::SceneObject* paddleObject = world.CreateObject("Paddle");
  paddleObject->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.6f, 0.8f});
  auto* paddle = paddleObject->AddComponent<engine::RigidBody>();
  paddle->SetKinematic(true);

  const engine::LayerMask mask{1 << kItemLayer};
  int step = 0, rayHits = 0;
  long awake = 0;
  for (auto _ : state) {
    if (++step % kStepsPerDrop == 0) {
      state.PauseTiming();
      for (int i = 0; i < count; ++i) {
        items[i]->GetTransform().SetPositionAndRotation(starts[i], glm::quat(1, 0, 0, 0));
        items[i]->SetVelocity(glm::vec3(0.0f));
        items[i]->SetAngularVelocity(glm::vec3(0.0f));
        items[i]->WakeUp();
      }
      state.ResumeTiming();
    }
    paddle->MovePosition(PaddleAt(step));
    physics.StepOnce();
    engine::RayHit hit;
    rayHits += physics.RayCast(RayAt(step), hit, 20.0f, mask);
    for (engine::RigidBody* item : items) awake += !item->IsSleeping();
  }
  state.counters["awake"] = static_cast<double>(awake) / static_cast<double>(step);
  benchmark::DoNotOptimize(rayHits);
}

void PeerArguments(benchmark::internal::Benchmark* b) {
  for (int seed = 1; seed <= 5; ++seed) b->Args({50, seed});
  b->Args({300, 1});
  b->Args({300, 2});
  b->Args({300, 3});
}

}  // namespace

BENCHMARK(BM_PeerSceneRawBullet)->Apply(PeerArguments)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_PeerSceneEngine)->Apply(PeerArguments)->Unit(benchmark::kMicrosecond)->Iterations(2000);
