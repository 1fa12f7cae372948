// Cost of particles per frame: 10,000 live particles simulated (with gravity, colour and size
// over the lifetime), the same with collisions against a floor (one ray cast per particle step),
// and simulated and drawn off-screen into a 540 x 960 target. "per_particle" is the time per
// live particle and frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleRunner.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/testing/OffscreenGl.h"

namespace {

constexpr int kParticles = 10000;

// A world with one system holding kParticles live particles that never die during the run.
struct Fountain {
  // Builds the whole scene and runs its first frame, so the callers' timed loops start with the
  // burst already emitted.
  explicit Fountain(bool collide) : assets(M3D_SOURCE_ASSETS) {
    engine::RegisterRenderTypes();
    engine::RegisterFxTypes();
    // A fixed seed repeats the same random draws in each benchmark.
    engine::Random::Seed(1);
    world.MakeCurrent();
    assets.MakeCurrent();
    world.GetClock().SetTargetFrameRate(60);
    world.CreateScene("Bench");
    if (collide) {
      engine::SceneObject* floor = world.CreateObject("Floor");
      floor->GetTransform().SetPosition({0, -2.5f, 0});
      floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    }
    engine::SceneObject* object = world.CreateObject("Fountain");
    // The object stays inactive until the last setting is made, so the system never runs half
    // configured.
    object->SetActive(false);
    system = object->AddComponent<engine::ParticleSystem>();
    // With no steady rate, no looping and one burst at time 0 as large as the cap, the population
    // stays at kParticles.
    system->rateOverTime = 0.0f;
    system->bursts = {{0.0f, kParticles}};
    system->maxParticles = kParticles;
    system->looping = false;
    // At 60 frames per second, 1e4 s lasts 600,000 frames. After 600 frames a particle is at 0.001
    // of its life, so its size factor has only gone from 1 to 0.9995.
    system->startLifetime = engine::MinMaxFloat::Constant(1e4f);
    system->startSpeed = engine::MinMaxFloat::Between(1.0f, 4.0f);
    system->startSize = engine::MinMaxFloat::Between(0.02f, 0.06f);
    system->angularVelocity = engine::MinMaxFloat::Between(-180.0f, 180.0f);
    system->gravityFactor = 0.05f;
    system->shape.kind = engine::EmitterShapeKind::Sphere;
    system->sizeOverLifetime = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
    const engine::GradientColorKey colors[] = {{{1, 0.5f, 0.2f}, 0.0f}, {{0.2f, 0.5f, 1}, 1.0f}};
    system->colorOverLifetime = engine::Gradient(colors, {});
    system->collision.enabled = collide;
    system->collision.bounce = 0.9f;
    system->GetTransform().SetPosition({0, 0, 6});
    object->SetActive(true);
    world.RunFrame();
  }

  // Built before assets and destroyed after it, since members follow declaration order; system
  // points to a component of an object in this world.
  engine::World world;
  engine::Assets assets;
  engine::ParticleSystem* system = nullptr;
};

// Call after the timed loop, when the iteration count is final. The inverted rate is seconds per
// particle and frame: 100 frames in 0.2 s make 1,000,000 particle steps, hence 200 ns. The divisor
// is kParticles, not the live count, so "alive" shows whether the two agree.
void Report(benchmark::State& state, const Fountain& f) {
  state.counters["alive"] = f.system->AliveCount();
  state.counters["per_particle"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kParticles,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Simulate10k(benchmark::State& state) {
  Fountain f(false);
  for (auto _ : state) f.world.RunFrame();
  Report(state, f);
}
BENCHMARK(BM_Simulate10k)->Unit(benchmark::kMillisecond);

void BM_Simulate10kWithCollisions(benchmark::State& state) {
  Fountain f(true);
  for (auto _ : state) f.world.RunFrame();
  Report(state, f);
}
BENCHMARK(BM_Simulate10kWithCollisions)->Unit(benchmark::kMillisecond);

void BM_SimulateAndDraw10kOffscreen(benchmark::State& state) {
  // Declared before the fountain so that the window, and its context, outlive the world that
  // renders with it.
  std::unique_ptr<engine::Window> window = engine::testing::OpenOffscreenGl();
  if (!window) {
    state.SkipWithError("no GL context on SDL's off-screen driver");
    return;
  }
  Fountain f(false);
  auto& renderer = f.world.Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  auto* camera = f.world.CreateObject("Camera")->AddComponent<engine::Camera>();
  camera->targetTexture = std::make_shared<engine::RenderTexture>(540, 960, 24);
  for (auto _ : state) {
    f.world.RunFrame();
    // Inside the timed loop, so the cost of finishing the drawing counts towards its own frame.
    renderer.Finish();
  }
  Report(state, f);
  // Detaches while the renderer, the world and the window all still exist; they are destroyed on
  // return.
  renderer.DetachContext();
}
BENCHMARK(BM_SimulateAndDraw10kOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
