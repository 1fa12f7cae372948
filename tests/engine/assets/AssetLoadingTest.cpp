/*
 * Checks how JSON scenes, templates and data assets become live objects, and what is reported when
 * the data is bad. A typical test writes files into a temporary folder, builds a TestEngine on
 * that folder, loads, and then inspects the resulting components and the engine's log. Types have
 * to be registered before anything is loaded, which the fixture does in its constructor. The last
 * two tests use BindableEvent directly, with listeners added in code instead of data.
 */
#include <gtest/gtest.h>

#include "AssetFiles.h"
#include "engine/testing/TestEngine.h"

namespace {

using assettest::Holder;
using assettest::Kind;
using assettest::TempAssets;
using engine::LogLevel;

// Each test gets its own temporary folder and registered types, but builds its engine itself,
// after writing the files that the engine is to read.
class AssetLoading : public ::testing::Test {
 protected:
  AssetLoading() { assettest::RegisterTypes(); }
  TempAssets files;
};

// One scene covers numbers, text, vectors, a list, references, a nested record, an enum and a
// shared asset, so a field kind that stops loading shows up here.
TEST_F(AssetLoading, SceneFileSetsEveryKindOfField) {
  files.Write("kinds/wheel.json", R"({"type": "Kind", "label": "wheel", "tuning": {"speed": 2.5, "mode": "DragNDrop"}})");
  files.Write("scenes/Yard.json", R"({"objects": [
    {"id": 1, "name": "Cart", "layer": 10, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Holder", "id": 2, "mass": 4.5, "count": 7, "title": "cart",
                     "offset": [0, 1, 0], "colour": [1, 0, 0, 1], "weights": [0.5, 1.5],
                     "target": {"ref": 3}, "partner": {"ref": 3}, "kind": "kinds/wheel.json"}],
     "children": [{"id": 3, "name": "Wheel", "active": false, "components": [{"type": "Holder", "enabled": false}]}]}
  ]})");
  engine::TestEngine engine(files.Root());
  ASSERT_TRUE(engine.LoadScene("Yard"));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(engine.Errors().empty()) << engine.Errors().front();

  engine::SceneObject* cart = engine.GetWorld().FindObject("Cart");
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(cart->Layer(), 10);
  EXPECT_EQ(cart->GetTransform().Position(), glm::vec3(1, 2, 3));
  // The file gives rotation in degrees: 90 about y turns forward to +x. The length of the
  // difference is compared with a tolerance because the rotation is not exact in floats.
  EXPECT_NEAR(glm::length(cart->GetTransform().Forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(cart->GetTransform().LocalScale(), glm::vec3(2));

  auto* holder = cart->GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->mass, 4.5f);
  EXPECT_EQ(holder->count, 7);
  EXPECT_EQ(holder->title, "cart");
  EXPECT_EQ(holder->offset, glm::vec3(0, 1, 0));
  EXPECT_EQ(holder->colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(holder->weights, (std::vector<float>{0.5f, 1.5f}));

  engine::SceneObject* wheel = cart->Children().at(0).get();
  // Cart refers to id 3 before the file reaches the object with that id, so references can be
  // resolved only once the children have been read.
  EXPECT_EQ(holder->target.Get(), wheel);
  // An object id stands for that object's component when a component is expected.
  EXPECT_EQ(holder->partner.Get(), wheel->GetComponent<Holder>());
  // The object's active flag and the component's enabled flag are separate settings, each read
  // from its own key.
  EXPECT_FALSE(wheel->ActiveSelf());
  EXPECT_FALSE(wheel->GetComponent<Holder>()->Enabled());

  ASSERT_NE(holder->kind, nullptr);
  EXPECT_EQ(holder->kind->label, "wheel");
  EXPECT_EQ(holder->kind->tuning.speed, 2.5f);
  EXPECT_EQ(holder->kind->tuning.mode, assettest::Mode::DragNDrop);
}

// The two paths differ in spelling only: "kinds/./a.json" must be normalized to "kinds/a.json"
// before the lookup, or the asset would be loaded twice.
TEST_F(AssetLoading, DataAssetIsLoadedOncePerPathAndShared) {
  files.Write("kinds/a.json", R"({"type": "Kind", "label": "a"})");
  engine::TestEngine engine(files.Root());
  auto first = engine.GetAssets().Load<Kind>("kinds/a.json");
  auto second = engine.GetAssets().Load<Kind>("kinds/./a.json");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Equal pointers show the sharing; the count also shows that OnLoad() did not run again on the
  // shared asset.
  EXPECT_EQ(first->loads, 1);
  EXPECT_EQ(first->AssetPath(), "kinds/a.json");
}

// One row of the table: a scene text and a part of the single error it must cause.
struct BrokenFile {
  const char* name;
  const char* scene;       // written to scenes/Broken.json, or null for a missing file
  const char* fragment;    // what the one error must say
};

// Every case must give exactly one error, so a fault that is reported twice, or that sets off a
// follow-up error, fails as surely as one that is missed.
TEST_F(AssetLoading, BrokenFilesGiveOneErrorNamingFileAndPlace) {
  // The text before the brackets opens 5 levels and is 72 characters long. 123 brackets reach the
  // limit of 128 levels, so the 124th is refused, at column 72 + 124 = 196, as the expected
  // message says.
  const std::string deep = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Holder", "weights": )") +
                           std::string(200, '[') + std::string(200, ']') + "}]}]}";
  // Several numbers are chosen to catch silent conversion: layer 4294967306 is 2^32 + 10, which
  // would become the valid layer 10 if it were cut to 32 bits before the range check.
  const BrokenFile cases[] = {
      {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "scenes/Broken.json at /objects/0/components/0/type: unknown component type \"Nope\""},
      {"wrong field type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mass": "heavy"}]}]})",
       "scenes/Broken.json at /objects/0/components/0/mass: expected a number, got a string"},
      {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": {"ref": 9}}]}]})",
       "scenes/Broken.json at /objects/0/components/0/target: no object or component with id 9"},
      {"reference of the wrong class", R"({"objects": [{"id": 1, "name": "A"},
          {"name": "B", "components": [{"type": "Holder", "partner": {"ref": 1}}]}]})",
       "scenes/Broken.json at /objects/1/components/0/partner: id 1 is a SceneObject, expected a Holder"},
      {"missing referenced asset", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "kind": "kinds/none.json"}]}]})",
       "kinds/none.json not found"},
      {"invalid JSON", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "scenes/Broken.json is not valid JSON: line 2, column"},
      {"missing scene", nullptr, "scene \"Broken\" not found"},
      {"path outside the assets", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "kind": "../secret.json"}]}]})",
       "\"../secret.json\" is not a path inside the assets folder (referred to from scenes/Broken.json at "
       "/objects/0/components/0/kind)"},
      {"a number too large for any number type", R"({"objects": [{"name": "A", "layer": 1e999}]})",
       "scenes/Broken.json is not valid JSON: line 1, column 37 (byte 36): number overflow parsing '1e999'"},
      {"values nested too deeply", deep.c_str(),
       "scenes/Broken.json is not valid JSON: line 1, column 196 (byte 195): values nest deeper than 128 levels"},
      {"a name that is not a string", R"({"objects": [{"name": 7}]})",
       "scenes/Broken.json at /objects/0/name: expected a string, got an integer"},
      {"an integer beyond the field's type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 99999999999}]}]})",
       "at /objects/0/components/0/count: expected an integer from -2147483648 to 2147483647, got 99999999999"},
      {"a whole number beyond any integer", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 1e300}]}]})",
       "at /objects/0/components/0/count: expected an integer from -2147483648 to 2147483647, got 1e+300"},
      {"a fraction where an integer goes", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 2.5}]}]})",
       "at /objects/0/components/0/count: expected an integer, got 2.5"},
      {"a layer that wraps to a valid one", R"({"objects": [{"name": "A", "layer": 4294967306}]})",
       "at /objects/0/layer: expected an integer from -2147483648 to 2147483647, got 4294967306"},
      {"a float beyond the float range", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mass": 1e300}]}]})",
       "at /objects/0/components/0/mass: number 1e+300 is out of the range of a float"},
      {"an enum value by number that names nothing",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder", "kind": "kinds/odd.json"}]}]})",
       "kinds/odd.json at /tuning/mode: unknown value 7; expected one of Tap (0), DragNDrop (1)"},
      {"a template path that is a folder",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder", "spawn": "kinds"}]}]})",
       "Assets::LoadTemplate(): kinds is a folder or a device, not a file (referred to from scenes/Broken.json at "
       "/objects/0/components/0/spawn)"},
  };
  for (const BrokenFile& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps a Broken.json from an earlier case out of the "missing
    // scene" case, which writes none.
    TempAssets folder;
    if (c.scene) folder.Write("scenes/Broken.json", c.scene);
    // Written for every case but read only where a scene refers to it, so its bad mode adds no
    // error elsewhere. It also creates the folder "kinds", which the case with a folder as
    // template path needs.
    folder.Write("kinds/odd.json", R"({"type": "Kind", "tuning": {"mode": 7}})");
    // Declared after the folder and so destroyed before it: the files outlast the engine that
    // reads them.
    engine::TestEngine engine(folder.Root());
    engine.LoadScene("Broken");
    // A frame runs before the errors are collected, so a further error raised during that frame
    // would break the count too.
    engine.Step();
    std::vector<std::string> errors = engine.Errors();
    // Guards errors[0] below. A failed ASSERT leaves the whole test, so the cases after the
    // failing one are not run.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back());
    EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
  }
}

// The unknown component is dropped while the next one is still created, and within that one the
// bad mass does not stop count from being read. That makes two errors, one for each bad entry.
TEST_F(AssetLoading, LoadGoesOnPastABadComponentAndKeepsDefaults) {
  engine::TestEngine engine(files.Root());
  auto roots = engine.LoadSceneJson(R"({"objects": [{"name": "A", "components": [
      {"type": "Nope"}, {"type": "Holder", "mass": "heavy", "count": 3}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* holder = roots[0]->GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->mass, 1.0f);  // the default
  EXPECT_EQ(holder->count, 3);
  EXPECT_EQ(engine.Errors().size(), 2u);
}

// Requires<Holder>() adds the Holder before the Rider. When the file lists a Holder later, that
// entry must set the values of the one already added, not create a second.
TEST_F(AssetLoading, ARequiredComponentComesFirstAndALaterEntryOfItsTypeFillsItIn) {
  engine::TestEngine engine(files.Root());
  auto roots = engine.LoadSceneJson(R"({"objects": [
      {"name": "Alone", "components": [{"type": "Rider", "seat": 2}]},
      {"name": "Listed", "components": [{"type": "Rider"}, {"type": "Holder", "count": 7}]}]})");
  ASSERT_EQ(roots.size(), 2u);
  const auto& alone = roots[0]->Components();
  ASSERT_EQ(alone.size(), 2u);
  // The file lists only a Rider, so the Holder at index 0 shows both that it was added and that it
  // comes first.
  EXPECT_EQ(alone[0]->Type().name, "Holder");
  EXPECT_EQ(roots[0]->GetComponent<assettest::Rider>()->seat, 2);
  ASSERT_EQ(roots[1]->GetComponents<Holder>().size(), 1u);
  EXPECT_EQ(roots[1]->GetComponent<Holder>()->count, 7);
  EXPECT_TRUE(engine.Errors().empty());
}

// These mistakes are warnings, not errors: loading goes on and Errors() stays empty. The misspelt
// "masss" is ignored and does not touch mass, which is clamped from 500 to 100.
TEST_F(AssetLoading, UnknownKeysWarnAndOutOfRangeValuesAreClamped) {
  engine::TestEngine engine(files.Root());
  auto roots = engine.LoadSceneJson(
      R"({"objects": [{"name": "A", "colour": 3, "components": [{"type": "Holder", "mass": 500, "masss": 1}]}]})");
  EXPECT_EQ(roots[0]->GetComponent<Holder>()->mass, 100.0f);
  EXPECT_TRUE(engine.Errors().empty());
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Warning, "at /objects/0/colour: unknown key"));
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Warning, "at /objects/0/components/0/masss: unknown field of Holder"));
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Warning, "at /objects/0/components/0/mass: value out of range"));
}

// References inside a template must lead to the matching object of each copy, while a data asset
// stays one object shared by the copies and the asset cache.
TEST_F(AssetLoading, TemplateInstancesPointInsideThemselvesAndShareAssets) {
  files.Write("kinds/k.json", R"({"type": "Kind"})");
  files.Write("templates/cart.json", R"({"id": 1, "name": "Cart", "components": [
      {"type": "Holder", "target": {"ref": 2}, "kind": "kinds/k.json", "onPoke": [{"target": {"ref": 2}, "method": "Poked"}]}],
    "children": [{"id": 2, "name": "Wheel", "components": [{"type": "Holder"}]}]})");
  engine::TestEngine engine(files.Root());
  auto cart = engine.GetAssets().LoadTemplate("templates/cart.json");
  ASSERT_NE(cart, nullptr);
  engine.GetScene();
  engine::SceneObject* a = engine.GetWorld().Instantiate(*cart);
  engine::SceneObject* b = engine.GetWorld().Instantiate(*cart);
  ASSERT_TRUE(a && b);
  auto* ha = a->GetComponent<Holder>();
  auto* hb = b->GetComponent<Holder>();
  EXPECT_EQ(ha->target.Get(), a->Children()[0].get());
  EXPECT_EQ(hb->target.Get(), b->Children()[0].get());
  EXPECT_EQ(ha->kind, hb->kind);
  // Loading the path again gives the pointer that the instances hold, so they use the cached asset
  // and not a private copy.
  EXPECT_EQ(ha->kind, engine.GetAssets().Load<Kind>("kinds/k.json"));

  // The data-bound listener was remapped into each copy.
  ha->onPoke.Invoke();
  // Only the wheel of the invoked copy is poked. A count on b or on the template's own wheel would
  // mean that the listener still pointed outside its copy.
  EXPECT_EQ(a->Children()[0]->GetComponent<Holder>()->pokes, 1);
  EXPECT_EQ(b->Children()[0]->GetComponent<Holder>()->pokes, 0);
  EXPECT_EQ(cart->Root()->Children()[0]->GetComponent<Holder>()->pokes, 0);
}

// Keys in the entry win and the rest comes from the template: Heavy takes its name and mass 9 from
// the entry, but layer 10 and count 1 from the crate. The second entry shows that the template
// itself was not changed.
TEST_F(AssetLoading, ObjectEntryWithATemplateOverridesItsValues) {
  files.Write("templates/crate.json",
              R"({"name": "Crate", "layer": 10, "components": [{"type": "Holder", "mass": 2, "count": 1}]})");
  engine::TestEngine engine(files.Root());
  auto roots = engine.LoadSceneJson(R"({"objects": [
      {"template": "templates/crate.json", "name": "Heavy", "position": [0, 1, 0],
       "components": [{"type": "Holder", "mass": 9}]},
      {"template": "templates/crate.json"}]})");
  ASSERT_EQ(roots.size(), 2u);
  auto* heavy = roots[0]->GetComponent<Holder>();
  EXPECT_EQ(roots[0]->Name(), "Heavy");
  EXPECT_EQ(roots[0]->Layer(), 10);
  EXPECT_EQ(roots[0]->Components().size(), 1u);  // overridden, not added
  EXPECT_EQ(heavy->mass, 9.0f);
  EXPECT_EQ(heavy->count, 1);
  EXPECT_EQ(roots[1]->Name(), "Crate");
  EXPECT_EQ(roots[1]->GetComponent<Holder>()->mass, 2.0f);
  EXPECT_TRUE(engine.Errors().empty());
}

// The file names itself in "spawn", so loading has to hand out the template already being read;
// starting afresh for each mention would not end.
TEST_F(AssetLoading, TemplateMayReferToItself) {
  files.Write("items/loop.json", R"({"name": "Loop", "components": [{"type": "Holder", "spawn": "items/loop.json"}]})");
  engine::TestEngine engine(files.Root());
  auto loop = engine.GetAssets().LoadTemplate("items/loop.json");
  ASSERT_NE(loop, nullptr);
  // The reference leads back to the Holder on the template's own root, not to a second copy of it.
  EXPECT_EQ(loop->Root()->GetComponent<Holder>()->spawn.Get(), loop->Root()->GetComponent<Holder>());
  EXPECT_TRUE(engine.Errors().empty());
}

// Both listeners target the object, not a component, so the method is sought among its components.
// The one naming a missing method gives an error without stopping the valid one beside it.
TEST_F(AssetLoading, DataBoundListenerNamingAMissingMethodIsReportedWhenInvoked) {
  engine::TestEngine engine(files.Root());
  auto roots = engine.LoadSceneJson(R"({"objects": [{"id": 1, "name": "A", "components": [
      {"type": "Holder", "onPoke": [{"target": {"ref": 1}, "method": "Poked"}, {"target": {"ref": 1}, "method": "Nope"}]}]}]})");
  auto* holder = roots[0]->GetComponent<Holder>();
  holder->onPoke.Invoke();
  EXPECT_EQ(holder->pokes, 1);  // the object target found its component's method
  EXPECT_TRUE(engine.Log().Contains(LogLevel::Error, "has no bindable method Nope"));
}

TEST(BindableEvents, CodeListenersAreEqualWhenObjectAndMethodAre) {
  // A plain struct, not a component: listeners added in code need neither registration nor an
  // engine.
  struct Counter {
    void Add() { ++n; }
    void AddTwice() { n += 2; }
    int n = 0;
  };
  Counter a, b;
  engine::BindableEvent<> event;
  event.AddListener(&a, &Counter::Add);
  event.AddListener(&a, &Counter::Add);
  event.AddListener(&b, &Counter::Add);
  event.AddListener(&a, &Counter::AddTwice);
  event.Invoke();
  // The same pair added twice is called twice, so a gets 1 + 1 + 2 = 4.
  EXPECT_EQ(a.n, 4);
  EXPECT_EQ(b.n, 1);
  event.RemoveListener(&a, &Counter::Add);  // both copies of the same pair go
  event.Invoke();
  // Only AddTwice is left on a, which gives 4 + 2 = 6. The listener on b uses the same method but
  // another object, so it stays and b reaches 2.
  EXPECT_EQ(a.n, 6);
  EXPECT_EQ(b.n, 2);
  EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(BindableEvents, ListenerOfADestroyedComponentIsSkipped) {
  // This test does not use the fixture, so it registers the types itself before adding a Holder.
  assettest::RegisterTypes();
  engine::TestEngine engine;
  engine::SceneObject* object = engine.Create("A");
  Holder* holder = object->AddComponent<Holder>();
  engine::BindableEvent<> event;
  event.AddListener(holder, &Holder::Poked);
  object->Destroy();
  // The frame lets the destruction finish, so that Invoke() meets a component that is already
  // gone.
  engine.Step();
  event.Invoke();  // must not touch the deleted component
  // Skipping is not removing: the listener of the destroyed component still counts.
  EXPECT_EQ(event.ListenerCount(), 1u);
}

}  // namespace
