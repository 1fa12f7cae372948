// One merge of two items made from their templates (made outside the timing, with the items'
// wiring to the touch and outline packages): the approach, the result's making and Init, the
// toss, the events and the inputs' destruction.
#include <benchmark/benchmark.h>

#include "base/bus/CentralBus.h"
#include "engine/core/StartupHooks.h"
#include "engine/outline/OutlineTypes.h"
#include "engine/testing/TestEngine.h"
#include "engine/touch/TouchTypes.h"
#include "game/blink/BlinkTypes.h"
#include "game/events/GameEvents.h"
#include "game/items/AItem.h"
#include "game/items/ItemTypes.h"
#include "game/registry/GameTypes.h"

namespace {

struct MergeCounter {
  int merges = 0;
  void On(MergeEvent&) { ++merges; }
};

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
  RegisterAll();
  engine::TestEngine engine;
  engine.LoadSceneJson(R"({"objects": [
    {"name": "Main", "components": [
      {"type": "GameModeController", "gameModeList": []},
      {"type": "Main", "variables": "settings/Variables.json", "testVariables": "settings/TestVariables.json"}]},
    {"name": "Camera", "position": [0, 9.5, -7.5], "rotation": [52, 0, 0],
     "components": [{"type": "Camera", "main": true}, {"type": "FingerSelector"}]},
    {"name": "Items"}]})");
  engine.Step(1);
  auto first = engine.GetAssets().LoadTemplate(a);
  auto second = engine.GetAssets().LoadTemplate(b);
  engine::SceneObject* parent = engine.GetWorld().FindObject("Items");
  MergeCounter counter;
  engine::Subscription heard =
      Tovik::Base::CentralBus::Subscribe<MergeEvent>({&counter, &MergeCounter::On}, 0);
  for (auto _ : state) {
    // The two inputs are there before the merge starts: their making is not the merge's.
    state.PauseTiming();
    engine::SceneObject* x = engine.GetWorld().Instantiate(*first, {-1, 0.5f, 0}, {1, 0, 0, 0}, parent);
    engine::SceneObject* y = engine.GetWorld().Instantiate(*second, {1, 0.5f, 0}, {1, 0, 0, 0}, parent);
    engine.Step(1);
    state.ResumeTiming();
    x->GetComponent<AItem>()->StartMerge(*y->GetComponent<AItem>());
    engine.StepSeconds(0.3);
    for (const auto& child : parent->Children()) child->Destroy();
    engine.Step(1);
  }
  heard.Cancel();
  state.counters["merges"] = counter.merges;
  state.SetLabel("per merge, with 0.3 s of frames at 60 fps");
}

// What a merge is measured against: its result made from its template, one frame, and destroyed.
void BM_InstantiateResult(benchmark::State& state, const char* result) {
  RegisterAll();
  engine::TestEngine engine;
  engine.LoadSceneJson(R"({"objects": [
    {"name": "Main", "components": [
      {"type": "GameModeController", "gameModeList": []},
      {"type": "Main", "variables": "settings/Variables.json", "testVariables": "settings/TestVariables.json"}]},
    {"name": "Camera", "position": [0, 9.5, -7.5], "rotation": [52, 0, 0],
     "components": [{"type": "Camera", "main": true}, {"type": "FingerSelector"}]},
    {"name": "Items"}]})");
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
BENCHMARK_CAPTURE(BM_Merge, plain, "items/ball.json", "items/ball.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Merge, composite, "items/parts/frame.json", "items/parts/seat.json")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
