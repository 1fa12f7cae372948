// A level as the player meets it: its load, its steady headless frame with the allocations in it,
// and its drawn frame at 1080 x 1920 beside the empty board.
//
// The level is the Workbench scene with its handful of items replaced by 60 items of six kinds on
// a grid (the largest levels hold about 60). Every allocation of the process goes through the
// counting operator new below, so `allocsPerFrame` is the median count of one frame.
//   build/bench/game/bench_game_level
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/StartupHooks.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestEngine.h"
#include "engine/touch/TouchTypes.h"
#include "game/blink/BlinkTypes.h"
#include "game/items/ItemTypes.h"
#include "game/registry/GameTypes.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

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
  const char* kinds[] = {"items/ball.json", "items/ring.json", "items/pill.json",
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

long MedianAllocations(std::vector<long> counts) {
  if (counts.empty()) return 0;
  std::nth_element(counts.begin(), counts.begin() + counts.size() / 2, counts.end());
  return counts[counts.size() / 2];
}

// A steady headless frame: the level loaded and settled for 5 s, then one frame per iteration.
void BM_HeadlessFrame(benchmark::State& state) {
  RegisterAll();
  engine::TestEngine engine;
  engine.LoadSceneJson(LevelJson(static_cast<int>(state.range(0))), "Level");
  engine.StepSeconds(5.0);
  std::vector<long> counts;
  for (auto _ : state) {
    const long before = allocations.load(std::memory_order_relaxed);
    engine.Step(1);
    counts.push_back(allocations.load(std::memory_order_relaxed) - before);
  }
  state.counters["allocsPerFrame"] = static_cast<double>(MedianAllocations(counts));
}

// The same for the game scene as it starts (its first level, the in-game panel and the HUD).
void BM_HeadlessFrameMain(benchmark::State& state) {
  RegisterAll();
  engine::TestEngine engine;
  engine.LoadScene("Main");
  engine.StepSeconds(5.0);
  std::vector<long> counts;
  for (auto _ : state) {
    const long before = allocations.load(std::memory_order_relaxed);
    engine.Step(1);
    counts.push_back(allocations.load(std::memory_order_relaxed) - before);
  }
  state.counters["allocsPerFrame"] = static_cast<double>(MedianAllocations(counts));
}

// A drawn frame at 1080 x 1920 on the off-screen GL context, to the window's own surface.
void BM_DrawnFrame(benchmark::State& state) {
  RegisterAll();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Platform::UseOffscreenVideo();
  engine::TestEngine engine;
  engine::WindowSettings settings;
  settings.hidden = true;
  settings.vsync = false;
  settings.width = 1080;
  settings.height = 1920;
  auto window = engine::Window::Open(settings);
  if (!window) {
    state.SkipWithError("no GL context on the off-screen driver");
    return;
  }
  engine::Renderer& renderer = engine.GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  engine.LoadSceneJson(LevelJson(static_cast<int>(state.range(0))), "Level");
  engine.StepSeconds(5.0);
  renderer.Finish();
  std::vector<long> counts;
  for (auto _ : state) {
    const long before = allocations.load(std::memory_order_relaxed);
    engine.Step(1);
    renderer.Finish();
    counts.push_back(allocations.load(std::memory_order_relaxed) - before);
  }
  state.counters["allocsPerFrame"] = static_cast<double>(MedianAllocations(counts));
  state.counters["drawCalls"] = renderer.Stats().drawCalls;
  state.counters["culled"] = renderer.Stats().culled;
  renderer.DetachContext();
}

}  // namespace

BENCHMARK(BM_LoadWorkbench)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadLevel)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeadlessFrame)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_HeadlessFrameMain)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_DrawnFrame)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
