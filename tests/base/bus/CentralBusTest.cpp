#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/bus/CentralBus.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using Tovik::Base::CentralBus;

struct Ping : Tovik::Base::IEvent {
  int n = 0;
};

struct Listener {
  void OnPing(Ping& p) { seen.push_back(p.n); }
  std::vector<int> seen;
};

// A component that hears Ping from its creation on and, when told to, destroys another object at
// once (as a scene unload does) while the event is being delivered.
class PingListener : public engine::Component {
  M3D_TYPE(PingListener, engine::Component)

 public:
  std::vector<int>* log = nullptr;
  int name = 0;

 protected:
  void OnCreate() override { heard_ = CentralBus::Subscribe<Ping>({this, &PingListener::OnPing}, 0); }

 private:
  void OnPing(Ping&) { log->push_back(name); }
  engine::Subscription heard_;
};

TEST(CentralBus, CarriesEventsToSubscribersOfTheCurrentWorld) {
  engine::World world;
  Listener a, b;
  engine::Subscription sa = CentralBus::Subscribe<Ping>({&a, &Listener::OnPing}, 0);
  engine::Subscription sb = CentralBus::Subscribe<Ping>({&b, &Listener::OnPing}, 0);
  CentralBus::Raise(Ping{{}, 3});
  // A fresh handler for the same object and method finds the old listener.
  CentralBus::Unsubscribe<Ping>({&a, &Listener::OnPing}, 0);
  CentralBus::Raise(Ping{{}, 4});
  sb.Cancel();
  CentralBus::Raise(Ping{{}, 5});
  EXPECT_EQ(a.seen, (std::vector<int>{3}));
  EXPECT_EQ(b.seen, (std::vector<int>{3, 4}));
}

TEST(CentralBus, TwoWorldsKeepTheirBusesApart) {
  auto first = std::make_unique<engine::World>();
  engine::World second;
  Listener a, b;
  first->MakeCurrent();
  engine::Subscription sa = CentralBus::Subscribe<Ping>({&a, &Listener::OnPing}, 0);
  second.MakeCurrent();
  engine::Subscription sb = CentralBus::Subscribe<Ping>({&b, &Listener::OnPing}, 0);
  CentralBus::Raise(Ping{{}, 1});
  first->MakeCurrent();
  CentralBus::Raise(Ping{{}, 2});
  EXPECT_EQ(a.seen, (std::vector<int>{2}));
  EXPECT_EQ(b.seen, (std::vector<int>{1}));
  // The first world's bus goes with it; a subscription still held is harmless.
  first.reset();
  second.MakeCurrent();
  sa.Cancel();
  CentralBus::Raise(Ping{{}, 3});
  EXPECT_EQ(b.seen, (std::vector<int>{1, 3}));
}

TEST(CentralBus, ComponentsSubscribeOnTheBusOfTheirOwnWorld) {
  engine::World first;
  engine::World second;
  first.MakeCurrent();
  std::vector<int> log;
  // Made while the first world is current: the world in charge of the callbacks is the second.
  engine::SceneObject* object = second.CreateObject("Listener");
  auto* listener = object->AddComponent<PingListener>();
  listener->log = &log;
  listener->name = 7;
  CentralBus::Raise(Ping{});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(CentralBus::Of(second).ListenerCount<Ping>(), 1u);
  second.Destroy(*object);
  second.RunFrame();
  EXPECT_EQ(CentralBus::Of(second).ListenerCount<Ping>(), 0u);
}

TEST(CentralBus, WithoutAWorldThereIsNoBus) {
  engine::LogCapture log;
  Listener a;
  engine::Subscription s = CentralBus::Subscribe<Ping>({&a, &Listener::OnPing}, 0);
  CentralBus::Raise(Ping{{}, 1});
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CentralBus::Subscribe(): there is no world"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CentralBus::Raise(): there is no world"));
}

}  // namespace
