// The frame cost of running tweens: 1,000 objects each moved by its own position tween.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

namespace {

void MakeMovers(engine::TestEngine& engine, int count) {
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* o = engine.Create("Mover");
    // Endless, so that every frame has the same number of running tweens.
    engine::Tweens::Move(*o, {static_cast<float>(i), 1, 0}, 1.0f).SetLoops(-1);
  }
}

// The tween step alone, one frame's delta per iteration.
void BM_TweenStep1000(benchmark::State& state) {
  engine::TestEngine engine;
  MakeMovers(engine, 1000);
  engine::TweenRunner& runner = engine.GetWorld().Service<engine::TweenRunner>();
  for (auto _ : state) runner.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenStep1000);

// A whole frame of the world with those tweens (and nothing else to do).
void BM_FrameWith1000Tweens(benchmark::State& state) {
  engine::TestEngine engine;
  MakeMovers(engine, 1000);
  for (auto _ : state) engine.Step(1);
}
BENCHMARK(BM_FrameWith1000Tweens);

}  // namespace

BENCHMARK_MAIN();
