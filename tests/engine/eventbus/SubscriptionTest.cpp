#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/eventbus/EventBus.h"
#include "engine/eventbus/Subscription.h"

namespace {

struct Tick {
  int n = 0;
};

using Bus = engine::EventBus<>;

// A subscriber that owns its subscription: it hears Tick for as long as it exists.
class Owner {
 public:
  Owner(Bus& bus, std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
    subscription = bus.Listen<Tick>({this, &Owner::OnTick});
  }
  void OnTick(const Tick& t) {
    log_.push_back(name_ + std::to_string(t.n));
    if (then) then();
  }

  engine::Subscription subscription;
  std::function<void()> then;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(Subscription, ListenerEndsWithTheSubscription) {
  Bus bus;
  std::vector<std::string> log;
  {
    Owner a(bus, "a", log);
    bus.Raise(Tick{1});
    EXPECT_EQ(bus.ListenerCount<Tick>(), 1u);
  }
  EXPECT_EQ(bus.ListenerCount<Tick>(), 0u);
  bus.Raise(Tick{2});
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
}

TEST(Subscription, SubscriberDestroyedInsideADeliveryIsNotCalled) {
  Bus bus;
  std::vector<std::string> log;
  auto a = std::make_unique<Owner>(bus, "a", log);
  auto b = std::make_unique<Owner>(bus, "b", log);
  auto c = std::make_unique<Owner>(bus, "c", log);
  // a's call destroys b, whose turn comes next; c is neither skipped nor called twice.
  a->then = [&] { b.reset(); };
  bus.Raise(Tick{1});
  bus.Raise(Tick{2});
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1", "a2", "c2"}));
}

TEST(Subscription, SubscriberThatDestroysItselfIsNotCalledAgainAndOthersGoOn) {
  Bus bus;
  std::vector<std::string> log;
  auto a = std::make_unique<Owner>(bus, "a", log);
  auto b = std::make_unique<Owner>(bus, "b", log);
  a->then = [&] {
    bus.Raise(Tick{9});  // queued: delivered after this delivery, when a is gone
    a.reset();
  };
  bus.Raise(Tick{1});
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b9"}));
}

TEST(Subscription, RemovesOnlyItsOwnListener) {
  Bus bus;
  std::vector<std::string> log;
  Owner a(bus, "a", log);
  // The same handler subscribed a second time, by hand: dropping the subscription leaves that one.
  bus.Subscribe<Tick>({&a, &Owner::OnTick});
  a.subscription.Cancel();
  EXPECT_FALSE(a.subscription.IsActive());
  bus.Raise(Tick{1});
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
  a.subscription.Cancel();  // twice: nothing more happens
  EXPECT_EQ(bus.ListenerCount<Tick>(), 1u);
}

TEST(Subscription, MovesHandOverTheListenerAndAssigningOverOneEndsIt) {
  Bus bus;
  std::vector<std::string> log;
  Owner a(bus, "a", log);
  Owner b(bus, "b", log);
  engine::Subscription kept = std::move(a.subscription);
  EXPECT_FALSE(a.subscription.IsActive());
  EXPECT_TRUE(kept.IsActive());
  kept = std::move(b.subscription);  // a's listener ends here, b's moves in
  bus.Raise(Tick{1});
  EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
  kept = engine::Subscription();
  EXPECT_EQ(bus.ListenerCount<Tick>(), 0u);
}

TEST(Subscription, MayOutliveItsBus) {
  std::vector<std::string> log;
  std::optional<Bus> bus(std::in_place);
  Owner a(*bus, "a", log);
  bus.reset();
  EXPECT_FALSE(a.subscription.IsActive());
  a.subscription.Cancel();  // reaches for no bus
}

TEST(Subscription, EmptyHandlerGivesAnEmptySubscription) {
  Bus bus;
  engine::Subscription s =
      bus.Listen<Tick>(engine::EventHandler<Tick>(static_cast<void (*)(Tick&)>(nullptr)));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(bus.ListenerCount<Tick>(), 0u);
}

}  // namespace
