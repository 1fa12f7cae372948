// Render time of a sandbox-like frame off-screen at 540 x 960: a floor, a light, a camera and 40
// primitive objects of mixed shapes, with the shadow map.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/testing/OffscreenGl.h"
#include "engine/testing/TestEngine.h"

namespace {

// Builds the scene once, then times one engine step plus a renderer finish per iteration. The
// context is attached before the first step, and two untimed frames run before the loop so that
// first-use costs stay out of the result.
void SandboxFrame(benchmark::State& state) {
  engine::RegisterRenderTypes();
  engine::TestEngine engine;
  auto window = engine::testing::OpenOffscreenGl();
  if (!window) {
    state.SkipWithError("no GL context on the off-screen driver");
    return;
  }
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  engine::Assets& assets = engine.GetAssets();

  auto* floor = engine.Create("Floor")->AddComponent<engine::MeshRenderer>();
  floor->mesh = assets.Load<engine::Mesh>("meshes/plane.json");
  floor->SetSharedMaterial(assets.Load<engine::Material>("materials/grey.json"));
  const char* meshes[] = {"box", "roundedBox", "sphere", "cylinder", "capsule", "cone", "torus"};
  const char* colours[] = {"red", "green", "blue", "yellow", "orange", "white"};
  // Seven meshes against six colours repeat only after 42 items, so the 40 items all differ in
  // their mesh and colour pair.
  for (int i = 0; i < 40; ++i) {
    auto* r = engine.Create("Item")->AddComponent<engine::MeshRenderer>();
    r->mesh = assets.Load<engine::Mesh>(std::string("meshes/") + meshes[i % 7] + ".json");
    r->SetSharedMaterial(assets.Load<engine::Material>(std::string("materials/") + colours[i % 6] + ".json"));
    // Eight columns by five rows, with i / 8 an integer division that gives the row. Item 39 is a
    // yellow capsule at x 3.5, y 0.6, z 2.3.
    r->GetTransform().SetPosition({(i % 8) - 3.5f, 0.6f + 0.3f * (i % 3), (i / 8) * 1.2f - 2.5f});
    r->GetTransform().SetRotation(engine::Math::FromEuler({i * 17.0f, i * 31.0f, 0}));
  }
  engine::SceneObject* sun = engine.Create("Sun");
  sun->GetTransform().SetRotation(engine::Math::FromEuler({50, -30, 0}));
  sun->AddComponent<engine::Light>();
  engine::SceneObject* eye = engine.Create("Camera");
  eye->GetTransform().SetPosition({0, 8, -9});
  eye->GetTransform().LookAt({0, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->main = true;
  camera->targetTexture = std::make_shared<engine::RenderTexture>(540, 960, 24);

  engine.Step(2);  // uploads and compiles outside the measure
  // Keeps work left from the warm-up frames out of the first timed iteration.
  renderer.Finish();
  for (auto _ : state) {
    engine.Step(1);
    renderer.Finish();
  }
  // The window is declared after the engine and so is destroyed before it; the renderer has to let
  // go of the context while the window still exists.
  renderer.DetachContext();
}
BENCHMARK(SandboxFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
