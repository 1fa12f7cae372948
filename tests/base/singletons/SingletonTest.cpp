/*
 * Exercises three kinds of single-instance lookup: a scene component that registers itself as it
 * is created, a component made on its first lookup, and an asset that registers when it is loaded.
 * The component tests share a fixture with a test engine, and most of them depend on the order in
 * which objects are created, looked up and destroyed. Log output is part of the contract, so the
 * tests compare whole messages or require that there are none.
 */
#include "base/singletons/Singleton.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/singletons/TovikGlobal.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::LogLevel;

class Service : public Tovik::Base::Singleton<Service> {
  M3D_TYPE(Service, Tovik::Base::Singleton<Service>)
 public:
  // Tells the registered instance, which ends at 1, from a duplicate, which stays at 0 because its
  // OnAwake is not run.
  int awakes = 0;

 protected:
  void OnAwake() override { ++awakes; }
};

// Looks the service up from its own creation step, which runs before the services' own.
class EarlyCaller : public engine::Component {
  M3D_TYPE(EarlyCaller, engine::Component)
 public:
  Service* seen = nullptr;

 protected:
  void OnCreate() override { seen = Service::Instance(); }
};

class LazyService : public Tovik::Base::LazySingleton<LazyService> {
  M3D_TYPE(LazyService, Tovik::Base::LazySingleton<LazyService>)
};

class SingletonLookup : public ::testing::Test {
 protected:
  // The scene JSON refers to these two types by name, so they are registered before a test loads
  // it. LazyService is made from code alone here.
  SingletonLookup() {
    engine::TypeRegistry::Register<Service>();
    engine::TypeRegistry::Register<EarlyCaller>();
  }
  engine::TestEngine engine;
};

TEST_F(SingletonLookup, FirstCreatedInstanceWinsAndTheSecondDestroysItsObject) {
  auto roots = engine.LoadSceneJson(R"({"objects": [
      {"name": "First", "components": [{"type": "Service"}]},
      {"name": "Second", "components": [{"type": "Service"}]}]})");
  Service* first = roots[0]->GetComponent<Service>();
  // Held as a Ref because the object is gone after the step: the Ref then tests false, where a
  // plain pointer would dangle.
  engine::Ref<engine::SceneObject> second(roots[1]);
  EXPECT_EQ(Service::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
  EXPECT_EQ(second->GetComponent<Service>()->awakes, 0);
  engine.Step();
  EXPECT_FALSE(second);
  EXPECT_TRUE(engine.Log().Lines().empty());  // the duplicate goes silently
  // The registered one survives the next scene load.
  engine.LoadSceneJson(R"({"objects": []})");
  // A step after the load gives a pending destruction the chance to happen before the instance is
  // compared again.
  engine.Step();
  EXPECT_EQ(Service::Instance(), first);
}

// Caller stands first in the scene, so its lookup runs while neither service has registered and
// has to search. It finds A and B, logs a heading and one numbered line for each, and settles on
// A, the first in scene order. B is then treated as a duplicate and destroyed by the next step.
TEST_F(SingletonLookup, LookupBeforeCreationWithTwoInstancesLogsEachAndRegistersTheFirst) {
  auto roots = engine.LoadSceneJson(R"({"objects": [
      {"name": "Caller", "components": [{"type": "EarlyCaller"}]},
      {"name": "A", "components": [{"type": "Service"}]},
      {"name": "B", "components": [{"type": "Service"}]}]})");
  Service* a = roots[1]->GetComponent<Service>();
  EXPECT_EQ(roots[0]->GetComponent<EarlyCaller>()->seen, a);
  EXPECT_EQ(engine.Errors(), (std::vector<std::string>{"There are more than one instances of singleton: ",
                                                         "Instance 1  SceneNode name: A",
                                                         "Instance 2  SceneNode name: B"}));
  EXPECT_EQ(a->awakes, 1);  // registered by the lookup, awoken by its own creation step
  engine::Ref<engine::SceneObject> b(roots[2]);
  engine.Step();
  EXPECT_FALSE(b);
}

TEST_F(SingletonLookup, NoInstanceLogsAndReturnsNullThenTheNextLookupSearchesAgain) {
  engine.GetScene();
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_EQ(engine.Errors(), (std::vector<std::string>{"Can't find any instance of singleton Service in the loaded scenes (SurvivesSceneLoads, Test)"}));

  engine::SceneObject* holder = engine.Create("Holder");
  Service* service = holder->AddComponent<Service>();
  // The failed lookup above was not remembered, so a service added later is found.
  EXPECT_EQ(Service::Instance(), service);
  holder->Destroy();
  // Lets the destruction finish before the next Service is added, since one created while another
  // is registered is destroyed as a duplicate.
  engine.Step();
  engine::SceneObject* other = engine.Create("Other");
  Service* replacement = other->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), replacement);
}

TEST_F(SingletonLookup, LazySingletonMakesExactlyOneObjectNamedAfterItsClass) {
  engine.GetScene();
  LazyService* made = LazyService::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner().Name(), "LazyService");
  EXPECT_EQ(LazyService::Instance(), made);
  // Counting across the world shows that the second lookup reused the object and did not make
  // another.
  EXPECT_EQ(engine.GetWorld().FindComponents<LazyService>().size(), 1u);
  EXPECT_TRUE(made->Owner().GetScene()->IsPersistent());
  EXPECT_TRUE(engine.Errors().empty());
}

// Both files hold the same type, so load order alone decides: a.json is loaded first and becomes
// the instance. The second asset still loads normally and logs no error; it just isn't what
// Instance() returns.
TEST(TovikGlobalLookup, FirstLoadedAssetRegistersItself) {
  engine::TypeRegistry::Register<Tovik::Base::TovikGlobal>();
  engine::TempFolder files;
  for (const char* name : {"a.json", "b.json"}) files.Write(name, R"({"type": "TovikGlobal"})");
  {
    engine::TestEngine engine(files.Root());
    auto a = engine.GetAssets().Load<Tovik::Base::TovikGlobal>("a.json");
    auto b = engine.GetAssets().Load<Tovik::Base::TovikGlobal>("b.json");
    EXPECT_EQ(Tovik::Base::TovikGlobal::Instance(), a.get());
    EXPECT_NE(b, nullptr);
    EXPECT_TRUE(engine.Errors().empty());
  }
}

}  // namespace
