// Cost of the event bus on its two hot paths: a raise heard by ten listeners, and a raise whose
// delivery queues three more. "per_call" is the time per listener call.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/eventbus/EventBus.h"

namespace {

struct BenchEvent {};
struct TapEvent : BenchEvent {
  int item = 0;
  bool alreadySelected = false;
};
struct ProgressEvent : BenchEvent {
  float value = 0.0f;
};

struct Counter {
  long long sum = 0;
  void OnTap(const TapEvent& e) { sum += e.item; }
  void OnProgress(const ProgressEvent& e) { sum += static_cast<long long>(e.value); }
};

benchmark::Counter PerCall(double callsPerIteration) {
  return benchmark::Counter(callsPerIteration,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RaiseToTenListeners(benchmark::State& state) {
  engine::EventBus<BenchEvent> bus;
  std::array<Counter, 10> listeners;
  for (Counter& listener : listeners) bus.Subscribe<TapEvent>({&listener, &Counter::OnTap});
  TapEvent event{{}, 1, false};
  for (auto _ : state) {
    bus.Raise(event);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(listeners[9].sum);
  state.counters["per_call"] = PerCall(10);
}
BENCHMARK(RaiseToTenListeners);

// The level's road: one raise whose listener raises three more, delivered from the queue.
struct Raiser {
  engine::EventBus<BenchEvent>* bus;
  void OnTap(const TapEvent& e) {
    for (int i = 0; i < 3; ++i) bus->Raise(ProgressEvent{{}, static_cast<float>(e.item + i)});
  }
};

void RaiseQueuingThreeMore(benchmark::State& state) {
  engine::EventBus<BenchEvent> bus;
  Raiser raiser{&bus};
  Counter counter;
  bus.Subscribe<TapEvent>({&raiser, &Raiser::OnTap});
  bus.Subscribe<ProgressEvent>({&counter, &Counter::OnProgress});
  TapEvent event{{}, 1, false};
  for (auto _ : state) {
    bus.Raise(event);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counter.sum);
  state.counters["per_call"] = PerCall(4);
}
BENCHMARK(RaiseQueuingThreeMore);

void RaiseWithNobodyListening(benchmark::State& state) {
  engine::EventBus<BenchEvent> bus;
  TapEvent event{{}, 1, false};
  for (auto _ : state) {
    bus.Raise(event);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(RaiseWithNobodyListening);

}  // namespace

BENCHMARK_MAIN();
