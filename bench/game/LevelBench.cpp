// A level as the player meets it: its load, its steady headless frame with the allocations in it,
// and its drawn frame at 1080 x 1920 beside the empty board; the same frames of the game scene.
//
// The level is the Workbench scene with its handful of items replaced by 60 items of six kinds on
// a grid (the largest levels hold about 60). The game scene (Main) plays its first level with the
// in-game panel, the HUD and the first-move hand. Every allocation of the process is counted
// (CountingAllocator.h): `allocsPerFrame` is the median count of one frame (p50). A drawn frame
// also reports `allocsPerFrameAll`, the median with the GL driver's and the window system's
// allocations, while `allocsPerFrame` there is the program's own (counted over extra frames after
// the timed ones, as telling them apart walks every allocation's stack).
//   build/bench/game/bench_game_level
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "engine/core/StartupHooks.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/testing/OffscreenGl.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/touch/TouchTypes.h"
#include "game/blink/BlinkTypes.h"
#include "game/items/ItemTypes.h"
#include "game/registry/GameTypes.h"

namespace {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RunStartupHooks();
  RegisterGameTypes();
  engine::RegisterTouchTypes();
  engine::RegisterOutlineTypes();
  RegisterItemTypes();
  RegisterBlinkTypes();
}

// The Workbench scene with `items` items in place of its own (0: the empty board).
std::string LevelJson(int items) {
  std::ifstream file(engine::TestEngine::DefaultAssetsRoot() / "scenes/Workbench.json");
  nlohmann::json scene = nlohmann::json::parse(file);
  const char* kinds[] = {"items/ball.json", "items/ring.json",  "items/pill.json",
                         "items/drum.json", "items/block.json", "items/spire.json"};
  for (nlohmann::json& object : scene["objects"]) {
    if (object["name"] != "Items") continue;
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < items; ++i) {
      const float x = static_cast<float>(i % 8) * 1.2f - 4.2f, z = static_cast<float>(i / 8) * 1.2f - 4.2f;
      children.push_back({{"id", 1000 + i},
                          {"name", "Item " + std::to_string(i)},
                          {"template", kinds[i % 6]},
                          {"position", {x, 0.6f, z}}});
    }
    object["children"] = children;
  }
  return scene.dump();
}

// Load: a fresh engine (cold asset cache), the scene read and its first frame.
void BM_LoadWorkbench(benchmark::State& state) {
  RegisterAll();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::TestEngine>();
    state.ResumeTiming();
    engine->LoadScene("Workbench");
    engine->Step(1);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}

void BM_LoadLevel(benchmark::State& state) {
  RegisterAll();
  const std::string json = LevelJson(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::TestEngine>();
    state.ResumeTiming();
    engine->LoadSceneJson(json, "Level");
    engine->Step(1);
    state.PauseTiming();
    state.counters["items"] = static_cast<double>(engine->GetWorld().FindObject("Items")->Children().size());
    state.counters["errors"] = static_cast<double>(engine->Errors().size());
    engine.reset();
    state.ResumeTiming();
  }
}

constexpr int kGameScene = -1;  // the argument that plays the game scene instead of a level

// The scene of a frame benchmark: a level of `items` items, or the game scene on a save of its own.
struct FrameScene {
  FrameScene() {
    RegisterAll();
    engine::Platform::SetDataFolder(data.Root());
    engine = std::make_unique<engine::TestEngine>();
  }
  ~FrameScene() {
    engine.reset();
    engine::Platform::SetDataFolder({});
  }
  void Load(int items) {
    if (items == kGameScene) {
      engine->LoadScene("Main");
    } else {
      engine->LoadSceneJson(LevelJson(items), "Level");
    }
    engine->StepSeconds(5.0);  // settled
  }
  engine::TempFolder data;
  std::unique_ptr<engine::TestEngine> engine;
};

// A steady headless frame: the scene loaded and settled for 5 s, then one frame per iteration.
void BM_HeadlessFrame(benchmark::State& state) {
  FrameScene scene;
  scene.Load(static_cast<int>(state.range(0)));
  std::vector<long> counts;
  for (auto _ : state) {
    const long before = bench::Allocations().all;
    scene.engine->Step(1);
    counts.push_back(bench::Allocations().all - before);
  }
  state.counters["allocsPerFrame"] = static_cast<double>(bench::Median(counts));
}

// A drawn frame at 1080 x 1920 on the off-screen GL context, to the window's own surface.
void BM_DrawnFrame(benchmark::State& state) {
  FrameScene scene;
  auto window = engine::testing::OpenOffscreenGl(engine::GlApi::DesktopCore33, 1080, 1920);
  if (!window) {
    state.SkipWithError("no GL context on the off-screen driver");
    return;
  }
  engine::Renderer& renderer = scene.engine->GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  scene.Load(static_cast<int>(state.range(0)));
  renderer.Finish();
  auto frame = [&] {
    scene.engine->Step(1);
    renderer.Finish();
  };
  std::vector<long> all;
  for (auto _ : state) {
    const long before = bench::Allocations().all;
    frame();
    all.push_back(bench::Allocations().all - before);
  }
  std::vector<long> ours;
  bench::Attribute(true);
  for (int i = 0; i < 30; ++i) {
    const long before = bench::Allocations().Ours();
    frame();
    ours.push_back(bench::Allocations().Ours() - before);
  }
  bench::Attribute(false);
  state.counters["allocsPerFrame"] = static_cast<double>(bench::Median(ours));
  state.counters["allocsPerFrameAll"] = static_cast<double>(bench::Median(all));
  state.counters["drawCalls"] = renderer.Stats().drawCalls;
  state.counters["culled"] = renderer.Stats().culled;
  renderer.DetachContext();
}

}  // namespace

BENCHMARK(BM_LoadWorkbench)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadLevel)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(10);
// Argument: the items of the level, or -1 for the game scene.
BENCHMARK(BM_HeadlessFrame)->Arg(60)->Arg(kGameScene)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_DrawnFrame)->Arg(0)->Arg(60)->Arg(kGameScene)->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
