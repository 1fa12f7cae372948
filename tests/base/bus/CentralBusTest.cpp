#include "base/bus/CentralBus.h"

#include <gtest/gtest.h>

#include "engine/core/StartupHooks.h"

namespace {

struct Ping : Tovik::Base::IEvent {
  int n = 0;
};

struct Listener {
  void OnPing(Ping& p) { seen.push_back(p.n); }
  std::vector<int> seen;
};

TEST(CentralBus, StartUpHookCreatesTheBusThatCarriesEventsToSubscribers) {
  engine::RunStartupHooks();
  Tovik::Base::CentralBus::ResetForTests();
  Listener a, b;
  Tovik::Base::CentralBus::Subscribe<Ping>({&a, &Listener::OnPing}, 0);
  Tovik::Base::CentralBus::Subscribe<Ping>({&b, &Listener::OnPing}, 0);
  Tovik::Base::CentralBus::Raise(Ping{{}, 3});
  // A fresh handler for the same object and method finds the old listener.
  Tovik::Base::CentralBus::Unsubscribe<Ping>({&a, &Listener::OnPing}, 0);
  Tovik::Base::CentralBus::Raise(Ping{{}, 4});
  EXPECT_EQ(a.seen, (std::vector<int>{3}));
  EXPECT_EQ(b.seen, (std::vector<int>{3, 4}));
  Tovik::Base::CentralBus::ResetForTests();
}

}  // namespace
