// The largest shipped level (the one of the level generator's list with the most items), as the
// game plays it in the game scene: its load, its steady headless frame and its frame drawn at
// 1080 x 1920 on the off-screen GL context. `allocsPerFrame` is the median count of heap
// allocations in one frame (CountingAllocator.h); in the drawn frame it is the program's own,
// beside `allocsPerFrameAll` with the GL driver's.
//   build/bench/game/bench_game_largest_level
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CountingAllocator.h"
#include "engine/core/StartupHooks.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/testing/OffscreenGl.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/level/Level.h"
#include "game/level/LevelGenerator.h"
#include "game/registry/GameTypes.h"
#include "game/save/SaveGameManager.h"

namespace {

// The number of the level with the most items in play at its start, from 1.
int LargestLevel(engine::TestEngine& engine, int& items) {
  auto generator = engine.GetAssets().Load<LevelGenerator>("levels/LevelGenerator.json");
  int best = 1;
  items = 0;
  for (std::size_t i = 0; generator && i < generator->levels.size(); ++i) {
    const Level* level = generator->levels[i].Get();
    const int count = level ? static_cast<int>(level->ItemsInPlay().size()) : 0;
    if (count > items) {
      items = count;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

// The game scene set up at the largest level, on a save of its own.
struct Game {
  explicit Game(engine::TempFolder& data) {
    engine::RunStartupHooks();
    RegisterGameTypes();
    engine::Platform::SetDataFolder(data.Root());
    engine = std::make_unique<engine::TestEngine>();
    level = LargestLevel(*engine, items);
    // The save is moved on to that level beforehand, as a player who reached it has it, so that
    // Start (and the timed load) is the game opening there, not 29 saves written on the way.
    engine->LoadScene("Main");
    for (int done = 1; done < level; ++done) SaveGameManager::Instance()->OnLevelDone();
    engine.reset();
    engine = std::make_unique<engine::TestEngine>();
  }
  ~Game() {
    engine.reset();
    engine::Platform::SetDataFolder({});
  }
  void Start() {
    engine->LoadScene("Main");
    engine->Step(1);
  }
  std::unique_ptr<engine::TestEngine> engine;
  int level = 1;
  int items = 0;
};

// Load: a fresh engine (cold asset cache): the game scene read, the level's templates and models
// loaded and the level set up, to the end of its first frame.
void BM_LargestLevelLoad(benchmark::State& state) {
  int level = 0, items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<engine::TempFolder>();  // a save of its own, at the level
    auto game = std::make_unique<Game>(*data);  // a fresh engine: its asset cache is cold
    state.ResumeTiming();
    game->Start();
    state.PauseTiming();
    if (SaveGameManager::Instance()->Level() != game->level) {
      state.SkipWithError("the game opened another level than the largest");
      break;
    }
    level = game->level;
    items = game->items;
    game.reset();
    data.reset();
    state.ResumeTiming();
  }
  state.counters["level"] = level;
  state.counters["items"] = items;
}

// A steady headless frame (the null renderer) once the items have settled.
void BM_LargestLevelFrameHeadless(benchmark::State& state) {
  engine::TempFolder data;
  Game game(data);
  game.Start();
  game.engine->StepSeconds(4.0);
  std::vector<long> counts;
  for (auto _ : state) {
    const long before = bench::Allocations().all;
    game.engine->Step(1);
    counts.push_back(bench::Allocations().all - before);
  }
  state.counters["allocsPerFrame"] = static_cast<double>(bench::Median(counts));
  state.counters["level"] = game.level;
  state.counters["items"] = game.items;
}

// A drawn frame at 1080 x 1920, the GPU's work included.
void BM_LargestLevelFrameDrawn(benchmark::State& state) {
  auto window = engine::testing::OpenOffscreenGl(engine::GlApi::DesktopCore33, 1080, 1920);
  engine::TempFolder data;
  Game game(data);
  if (!window) {
    state.SkipWithError("no GL context on the off-screen driver");
    return;
  }
  game.Start();
  game.engine->StepSeconds(4.0);  // settled before drawing starts
  engine::Renderer& renderer = game.engine->GetWorld().Service<engine::Renderer>();
  renderer.AttachContext(window->Api());
  game.engine->Step(2);
  renderer.Finish();
  std::vector<long> all;
  for (auto _ : state) {
    const long before = bench::Allocations().all;
    game.engine->Step(1);
    renderer.Finish();
    all.push_back(bench::Allocations().all - before);
  }
  // Telling the program's allocations from the driver's walks their stacks: in extra frames.
  std::vector<long> ours;
  bench::Attribute(true);
  for (int i = 0; i < 30; ++i) {
    const long before = bench::Allocations().Ours();
    game.engine->Step(1);
    renderer.Finish();
    ours.push_back(bench::Allocations().Ours() - before);
  }
  bench::Attribute(false);
  state.counters["allocsPerFrame"] = static_cast<double>(bench::Median(ours));
  state.counters["allocsPerFrameAll"] = static_cast<double>(bench::Median(all));
  state.counters["level"] = game.level;
  state.counters["items"] = game.items;
  state.counters["drawCalls"] = renderer.Stats().drawCalls;
  renderer.DetachContext();
}

}  // namespace

BENCHMARK(BM_LargestLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LargestLevelFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_LargestLevelFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
