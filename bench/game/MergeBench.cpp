// What a merge costs the engine, against what instantiating its result costs.
//
// BM_Merge times a merge's own work: the start (both inputs leave play: kinematic, colliders off,
// the sequence and its tween), the frame in which the merge happens (the result instantiated and
// set up with the inputs' parts, its toss, the bus deliveries, the effect instantiated and the
// blink started, the inputs destroyed at the frame's end) and the result's first frame (its start,
// its colliders' and body's first step). Its time is that work per merge. The approach before it
// (the inputs drawn together over 0.24 s) is animation, not the merge's work: its frames are timed
// apart and reported as `approachUs` (all of them, per merge) and `approachFrames`.
// BM_InstantiateResult is the measure: the result made from its template, a frame, destroyed and a
// frame, so both figures hold two frames of a small scene.
//   build/bench/game/bench_game
#include <benchmark/benchmark.h>

#include <chrono>

#include "base/bus/CentralBus.h"
#include "engine/core/StartupHooks.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/testing/TestEngine.h"
#include "engine/touch/TouchTypes.h"
#include "game/blink/BlinkTypes.h"
#include "game/events/GameEvents.h"
#include "game/items/AItem.h"
#include "game/items/ItemTypes.h"
#include "game/items/MergeSequence.h"
#include "game/registry/GameTypes.h"

namespace {

struct MergeCounter {
  int merges = 0;
  void On(MergeEvent&) { ++merges; }
};

// The game's services, a camera and a parent for the items.
constexpr const char* kScene = R"({"objects": [
    {"name": "Main", "components": [
      {"type": "GameModeController", "gameModeList": []},
      {"type": "Main", "variables": "settings/Variables.json", "testVariables": "settings/TestVariables.json"}]},
    {"name": "Camera", "position": [0, 9.5, -7.5], "rotation": [52, 0, 0],
     "components": [{"type": "Camera", "main": true}, {"type": "FingerSelector"}]},
    {"name": "Items"}]})";

void RegisterAll() {
  engine::RunStartupHooks();
  RegisterGameTypes();
  engine::RegisterTouchTypes();
  engine::RegisterOutlineTypes();
  RegisterItemTypes();
  RegisterBlinkTypes();
}

// Two items merged: a plain pair into a block, or two parts into a fresh bicycle that collects both.
void BM_Merge(benchmark::State& state, const char* a, const char* b) {
  using Clock = std::chrono::steady_clock;
  RegisterAll();
  engine::TestEngine engine;
  engine.LoadSceneJson(kScene);
  engine.Step(1);
  auto first = engine.GetAssets().LoadTemplate(a);
  auto second = engine.GetAssets().LoadTemplate(b);
  engine::SceneObject* parent = engine.GetWorld().FindObject("Items");
  MergeCounter counter;
  engine::Subscription heard =
      Tovik::Base::CentralBus::Subscribe<MergeEvent>({&counter, &MergeCounter::On}, 0);
  double approachSeconds = 0.0;
  long approachFrames = 0;
  long merges = 0;
  for (auto _ : state) {
    // The two inputs are there before the merge starts: their making is not the merge's.
    AItem* x =
        engine.GetWorld().Instantiate(*first, {-1, 0.5f, 0}, {1, 0, 0, 0}, parent)->GetComponent<AItem>();
    AItem* y =
        engine.GetWorld().Instantiate(*second, {1, 0.5f, 0}, {1, 0, 0, 0}, parent)->GetComponent<AItem>();
    engine.Step(1);

    Clock::time_point start = Clock::now();
    x->StartMerge(*y);
    const engine::Ref<MergeSequence> sequence(x->Owner().GetComponent<MergeSequence>());
    double work = std::chrono::duration<double>(Clock::now() - start).count();
    // The approach's frames, until the frame in which the sequence ends (it goes with the merge).
    while (true) {
      start = Clock::now();
      engine.Step(1);
      const double frame = std::chrono::duration<double>(Clock::now() - start).count();
      if (!sequence) {
        work += frame;
        break;
      }
      approachSeconds += frame;
      ++approachFrames;
    }
    start = Clock::now();
    engine.Step(1);  // the result's first frame
    work += std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(work);
    ++merges;

    for (const auto& child : parent->Children()) child->Destroy();
    engine.Step(1);
  }
  heard.Cancel();
  state.counters["merges"] = counter.merges;
  state.counters["approachUs"] = merges ? approachSeconds * 1e6 / static_cast<double>(merges) : 0.0;
  state.counters["approachFrames"] =
      merges ? static_cast<double>(approachFrames) / static_cast<double>(merges) : 0.0;
  state.SetLabel("the merge's own work per merge (start, merge frame, result's first frame)");
}

// What a merge is measured against: its result made from its template, one frame, and destroyed.
void BM_InstantiateResult(benchmark::State& state, const char* result) {
  RegisterAll();
  engine::TestEngine engine;
  engine.LoadSceneJson(kScene);
  engine.Step(1);
  auto made = engine.GetAssets().LoadTemplate(result);
  engine::SceneObject* parent = engine.GetWorld().FindObject("Items");
  for (auto _ : state) {
    engine.GetWorld().Instantiate(*made, {0, 0.5f, 0}, {1, 0, 0, 0}, parent);
    engine.Step(1);
    for (const auto& child : parent->Children()) child->Destroy();
    engine.Step(1);
  }
  state.SetLabel("instantiate, a frame, destroy, a frame");
}

}  // namespace

BENCHMARK_CAPTURE(BM_InstantiateResult, block, "items/block.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Merge, plain, "items/ball.json", "items/ball.json")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Merge, composite, "items/parts/frame.json", "items/parts/seat.json")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
