// Cost of the engine core on its two hot paths: one frame of many components with an empty
// OnUpdate, and instantiating a template hierarchy (with references to remap) and destroying it.
// "per_component" and "per_object" are the times per component or per copied object.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/World.h"

class EmptyUpdate : public engine::Component {
  M3D_TYPE(EmptyUpdate, engine::Component)

 protected:
  void OnUpdate() override {}
};

// A component with plain values and references to other objects and components of its hierarchy.
class Linked : public engine::Component {
  M3D_TYPE(Linked, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Linked>& type) {
    type.Field("speed", &Linked::speed);
    type.Field("count", &Linked::count);
    type.Field("target", &Linked::target);
    type.Field("partner", &Linked::partner);
  }
  float speed = 1.0f;
  int count = 0;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Linked> partner;
};

class Shape : public engine::Component {
  M3D_TYPE(Shape, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Shape>& type) {
    type.Field("size", &Shape::size);
    type.Field("colour", &Shape::colour);
  }
  glm::vec3 size{1.0f};
  glm::vec4 colour{1.0f};
};

namespace {

benchmark::Counter Per(double itemsPerIteration) {
  return benchmark::Counter(itemsPerIteration,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FrameOfEmptyUpdates(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  for (int i = 0; i < count; ++i) world.CreateObject("Object")->AddComponent<EmptyUpdate>();
  world.RunFrame();  // every component has started
  for (auto _ : state) world.RunFrame();
  state.counters["per_component"] = Per(count);
}
BENCHMARK(FrameOfEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A root with 7 children of 6 children each (50 objects), two components each; every Linked
// refers to its parent object and to the Linked of its first sibling (or of the root).
std::unique_ptr<engine::Template> MakeTemplate() {
  auto root = std::make_unique<engine::SceneObject>("Root");
  std::vector<engine::SceneObject*> all{root.get()};
  for (int i = 0; i < 7; ++i) {
    engine::SceneObject* branch =
        root->AddChild(std::make_unique<engine::SceneObject>("Branch" + std::to_string(i)));
    all.push_back(branch);
    for (int j = 0; j < 6; ++j) {
      all.push_back(branch->AddChild(std::make_unique<engine::SceneObject>("Leaf" + std::to_string(j))));
    }
  }
  for (engine::SceneObject* o : all) {
    o->AddComponent<Linked>();
    o->AddComponent<Shape>();
  }
  for (engine::SceneObject* o : all) {
    auto* linked = o->GetComponent<Linked>();
    engine::SceneObject* parent = o->Parent() ? o->Parent() : o;
    linked->target = parent;
    linked->partner = parent->Children().empty() ? linked : parent->Children()[0]->GetComponent<Linked>();
  }
  return std::make_unique<engine::Template>("templates/bench.json", std::move(root));
}

void InstantiateAndDestroyTemplate(benchmark::State& state) {
  engine::World world;
  std::unique_ptr<engine::Template> hierarchy = MakeTemplate();
  for (auto _ : state) {
    engine::SceneObject* copy = world.Instantiate(*hierarchy);
    copy->Destroy();
    world.RunFrame();  // the destroy takes effect at the end of the frame
  }
  state.counters["per_object"] = Per(50);
}
BENCHMARK(InstantiateAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

// The same without the destroy and the frame, to show what instantiation alone costs.
void InstantiateTemplateOnly(benchmark::State& state) {
  engine::World world;
  std::unique_ptr<engine::Template> hierarchy = MakeTemplate();
  std::vector<engine::SceneObject*> copies;
  for (auto _ : state) {
    copies.push_back(world.Instantiate(*hierarchy));
    if (copies.size() == 64) {
      state.PauseTiming();
      for (engine::SceneObject* c : copies) c->Destroy();
      world.RunFrame();
      copies.clear();
      state.ResumeTiming();
    }
  }
  state.counters["per_object"] = Per(50);
}
BENCHMARK(InstantiateTemplateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
