// How long a pile of 200 items takes to come to rest: the items (the game's shapes, as mesh
// colliders on their meshes) fall from four layers of a grid into a heap on a floor collider, and
// the counter `sleepSeconds` is the game time until every body sleeps (capped at 30 s),
// `sleep95Seconds` until all but 10 of them do (a heap sleeps body by body, and the last few are
// often balls still rolling away on the floor), and `awakeAfter3s` how many still move 3 s after
// the drop. The wall time is that of the whole settling.
// Arguments: the seed of the layout's jitter, and where the heap lands: 0 on an open floor with
// bodies' default settings, 1 as in a level: in a tray of the board's walls (8 x 8 m inside, 0.9 m
// high) with the angular damping of the game's item templates (0.3), so that nothing rolls away.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FloorCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr int kItems = 200;
constexpr int kMaxSteps = 1500;  // 30 s at 50 Hz

std::vector<std::shared_ptr<engine::Mesh>> ItemMeshes() {
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  auto add = [&](engine::MeshShape shape, glm::vec3 size, float radius, float height) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->shape = shape;
    mesh->size = size;
    mesh->radius = radius;
    mesh->height = height;
    mesh->cornerRadius = 0.08f;
    mesh->tubeRadius = 0.1f;
    mesh->Build();
    meshes.push_back(mesh);
  };
  add(engine::MeshShape::Sphere, {}, 0.35f, 0);
  add(engine::MeshShape::RoundedBox, glm::vec3(0.7f), 0, 0);
  add(engine::MeshShape::Cylinder, {}, 0.35f, 0.6f);
  add(engine::MeshShape::Capsule, {}, 0.25f, 0.9f);
  add(engine::MeshShape::Torus, {}, 0.32f, 0);
  add(engine::MeshShape::Box, {0.9f, 0.1f, 0.12f}, 0, 0);
  return meshes;
}

void BM_PileSleep(benchmark::State& state) {
  const auto meshes = ItemMeshes();
  double sleepSeconds = 0.0, sleep95Seconds = 0.0;
  int awakeAfter3s = 0;
  for (auto _ : state) {
    engine::World world;
    world.CreateScene("Bench");
    engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
    engine::SceneObject* floor = world.CreateObject("Floor");
    floor->GetTransform().SetPosition({0.0f, -0.25f, 0.0f});
    floor->AddComponent<engine::FloorCollider>()->SetSize({60.0f, 0.5f, 60.0f});
    const bool inTray = state.range(1) == 1;
    if (inTray) {
      const float inside = 4.0f, thick = 0.4f, high = 0.9f, across = 2.0f * (inside + thick);
      const glm::vec3 places[4] = {{-inside - thick / 2, high / 2, 0.0f},
                                   {inside + thick / 2, high / 2, 0.0f},
                                   {0.0f, high / 2, -inside - thick / 2},
                                   {0.0f, high / 2, inside + thick / 2}};
      for (int w = 0; w < 4; ++w) {
        engine::SceneObject* wall = world.CreateObject("Wall");
        wall->GetTransform().SetPosition(places[w]);
        wall->AddComponent<engine::BoxCollider>()->SetSize(w < 2 ? glm::vec3(thick, high, across)
                                                                 : glm::vec3(across, high, thick));
      }
    }
    std::mt19937 random(static_cast<std::uint32_t>(state.range(0)));
    std::uniform_real_distribution<float> across(-1.5f, 1.5f), turn(0.0f, 6.28f);
    std::vector<engine::RigidBody*> bodies;
    for (int i = 0; i < kItems; ++i) {
      engine::SceneObject* item = world.CreateObject("Item " + std::to_string(i));
      item->SetActive(false);
      // Four layers of a jittered 8 x 8 grid (the last one partly filled), as a crowded level.
      const int cell = i % 64, layer = i / 64;
      item->GetTransform().SetPosition({(cell % 8 - 3.5f) * 0.9f + across(random) * 0.1f, 0.5f + 0.9f * layer,
                                        (cell / 8 - 3.5f) * 0.9f + across(random) * 0.1f});
      item->GetTransform().SetRotation(glm::quat(glm::vec3(turn(random), turn(random), 0.0f)));
      item->AddComponent<engine::MeshCollider>()->SetMesh(meshes[i % meshes.size()]);
      bodies.push_back(item->AddComponent<engine::RigidBody>());
      if (inTray) bodies.back()->SetAngularDamping(0.3f);
      item->SetActive(true);
    }
    int steps = 0, steps95 = -1;
    for (; steps < kMaxSteps; ++steps) {
      physics.StepOnce();
      int awake = 0;
      for (engine::RigidBody* b : bodies) awake += !b->IsSleeping();
      if (steps == 150) awakeAfter3s = awake;
      if (steps95 < 0 && awake <= kItems / 20) steps95 = steps;
      if (awake == 0) break;
    }
    sleepSeconds = steps * 0.02;
    sleep95Seconds = (steps95 < 0 ? steps : steps95) * 0.02;
  }
  state.counters["sleepSeconds"] = sleepSeconds;
  state.counters["sleep95Seconds"] = sleep95Seconds;
  state.counters["awakeAfter3s"] = awakeAfter3s;
}

}  // namespace

BENCHMARK(BM_PileSleep)->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
