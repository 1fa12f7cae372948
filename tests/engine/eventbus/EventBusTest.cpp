/*
 * Exercises engine::EventBus by subscribing handlers with priorities, raising records and
 * comparing who was called, in which order and how often. Most tests let Listener objects append
 * to one shared string, so a single comparison checks callers, order and record numbers together.
 * A listener's `then` step runs inside its call, and through it the tests raise, subscribe,
 * unsubscribe or throw while a delivery is under way. A raise made in that state is expected to
 * wait in a queue and still be delivered before the outermost raise returns. Error reports are
 * read back through engine::LogCapture.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/eventbus/EventBus.h"

// The test events live outside the unnamed namespace so that their logged names read plainly.
struct IEvent {};
// The base counts as the first member of the aggregate, so PingEvent{{}, 1} gives empty braces to
// IEvent and 1 to n.
struct PingEvent : IEvent {
  int n = 0;
};
struct PongEvent : IEvent {
  int n = 0;
};
// Adds one more brace level: in LoudPingEvent{{{}, 3}} the middle pair fills PingEvent and the
// innermost fills IEvent.
struct LoudPingEvent : PingEvent {};
struct MergeEvent : IEvent {};
struct ProgressEvent : IEvent {
  float value = 0.0f;
};
// Too big for a queue slot, and not trivially copyable: it is kept on the heap while queued.
struct BigEvent : IEvent {
  std::array<int, 32> values{};
  std::string text;
};
struct NotAnEvent {};

namespace {

using Bus = engine::EventBus<IEvent>;

// Turns an ill-formed Raise call into the value false, so that a rejected type can be asserted
// below instead of stopping the build. The const T& parameter also demands that a const record can
// be raised.
template <class B, class T>
concept CanRaise = requires(B& bus, const T& event) {
  bus.Raise(event);
};

static_assert(CanRaise<Bus, PingEvent>);
static_assert(!CanRaise<Bus, NotAnEvent>, "a bus carries only types derived from its base event");
static_assert(CanRaise<engine::EventBus<>, int>, "a bus without a base event carries any copyable type");

// A listener that writes "name:ping1" into a shared log for every call, then runs its `then` step.
class Listener {
 public:
  Listener(std::string name, std::string& log) : name_(std::move(name)), log_(log) {}

  void OnPing(const PingEvent& e) { Heard("ping", e.n); }
  void OnPong(const PongEvent& e) { Heard("pong", e.n); }
  void OnLoudPing(const LoudPingEvent& e) { Heard("loud", e.n); }
  // Takes the record by plain reference and changes it before logging, so the log shows the new
  // number: a record raised with 1 is written as bump2.
  void BumpPing(PingEvent& e) {
    ++e.n;
    Heard("bump", e.n);
  }
  // Logs the fraction as a whole percentage, cut off after the point: 0.5 becomes progress50.
  void OnProgress(const ProgressEvent& e) { Heard("progress", static_cast<int>(e.value * 100.0f)); }

  // The handler holds this listener's address, so the listener must stay in place while
  // subscribed. Each call builds a new handler, and Unsubscribe(a.Ping()) still works because
  // handlers compare by target and method.
  engine::EventHandler<PingEvent> Ping() { return {this, &Listener::OnPing}; }
  engine::EventHandler<PongEvent> Pong() { return {this, &Listener::OnPong}; }

  /// Runs after each call has been logged, with the record's number.
  std::function<void(int n)> then;

 private:
  // Writes the entry before running `then`. A call whose `then` step throws is therefore still in
  // the log, and whatever that step sets off is logged after this entry.
  void Heard(const char* what, int n) {
    // The separator goes in front of later entries only, so expected strings have no leading or
    // trailing space.
    if (!log_.empty()) log_ += ' ';
    log_ += name_ + ":" + what + std::to_string(n);
    // Calling an empty std::function would throw std::bad_function_call, and most listeners have
    // no step set.
    if (then) then(n);
  }

  std::string name_;
  std::string& log_;
};

// A bus, a log and listeners named a, b, c, d.
class EventBusTest : public ::testing::Test {
 protected:
  Bus bus;
  // The listeners keep a reference to this string, so it is declared ahead of them: it is built
  // first and destroyed after them.
  std::string log;
  Listener a{"a", log};
  Listener b{"b", log};
  Listener c{"c", log};
  Listener d{"d", log};

  // Empties the log as it hands it over, so the next check sees only the calls made since this
  // one.
  std::string Take() { return std::exchange(log, std::string()); }
};

// 1. Order

TEST(EventBusOrder, ListenersRunByPriorityHighestFirstThenBySubscriptionOrder) {
  struct Subscription {
    const char* name;
    float priority;
  };
  struct Case {
    const char* name;
    std::vector<Subscription> subscriptions;
    std::string expected;
  };
  // In the case of ties, b and d (priority 1) come first in the order they subscribed, then a and
  // c (0), then e (-1).
  const Case cases[] = {
      {"equal priorities keep subscription order", {{"a", 0}, {"b", 0}, {"c", 0}}, "a:ping1 b:ping1 c:ping1"},
      {"higher priority first", {{"a", 1}, {"b", 3}, {"c", 2}}, "b:ping1 c:ping1 a:ping1"},
      {"ties keep subscription order among themselves",
       {{"a", 0}, {"b", 1}, {"c", 0}, {"d", 1}, {"e", -1}},
       "b:ping1 d:ping1 a:ping1 c:ping1 e:ping1"},
      {"negative and fractional priorities",
       {{"a", -0.5f}, {"b", -0.25f}, {"c", -0.5f}},
       "b:ping1 a:ping1 c:ping1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bus bus;
    std::string log;
    // Handlers keep the address of their listener, so the listeners are held by pointer: a growing
    // vector would otherwise move them.
    std::vector<std::unique_ptr<Listener>> listeners;
    for (const Subscription& s : c.subscriptions) {
      listeners.push_back(std::make_unique<Listener>(s.name, log));
      bus.Subscribe(listeners.back()->Ping(), s.priority);
    }
    bus.Raise(PingEvent{{}, 1});
    EXPECT_EQ(log, c.expected);
  }
}

// 2. Delivery

TEST_F(EventBusTest, RaiseCallsEveryListenerBeforeItReturns) {
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Ping());
  bool deliveringInside = false;
  // Setting the step after subscribing works because the handler points at b instead of holding a
  // copy. b is the last listener, so the flag must still be up during the final call.
  b.then = [&](int) { deliveringInside = bus.IsDelivering(); };

  bus.Raise(PingEvent{{}, 7});

  EXPECT_EQ(Take(), "a:ping7 b:ping7");
  EXPECT_TRUE(deliveringInside);
  EXPECT_FALSE(bus.IsDelivering());
}

TEST_F(EventBusTest, ListenerHearsOnlyItsOwnExactType) {
  // Opened before the first raise, so that a line logged by any of the raises below would be
  // caught.
  engine::LogCapture capture;
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Pong());
  // The event type is spelled out because a braced list gives the compiler nothing to deduce it
  // from.
  bus.Subscribe<LoudPingEvent>({&c, &Listener::OnLoudPing});

  bus.Raise(PingEvent{{}, 1});
  EXPECT_EQ(Take(), "a:ping1");
  bus.Raise(PongEvent{{}, 2});
  EXPECT_EQ(Take(), "b:pong2");
  // A derived record does not reach the listeners of its base type.
  bus.Raise(LoudPingEvent{{{}, 3}});
  EXPECT_EQ(Take(), "c:loud3");
  // Nobody listens to this type: nothing happens, nothing is logged.
  bus.Raise(MergeEvent{});
  EXPECT_EQ(Take(), "");
  EXPECT_TRUE(capture.Lines().empty());
}

// Record 1 is copied once per raise, not once per listener: a bumps the copy to 2, b finds 2 and
// makes it 3, and the caller's record stays at 1.
TEST_F(EventBusTest, ListenersOfOneRaiseShareOneCopyOfTheRecord) {
  bus.Subscribe<PingEvent>({&a, &Listener::BumpPing});
  bus.Subscribe<PingEvent>({&b, &Listener::BumpPing});
  const PingEvent raised{{}, 1};

  bus.Raise(raised);

  EXPECT_EQ(Take(), "a:bump2 b:bump3");
  EXPECT_EQ(raised.n, 1);
}

// A free function has no target object through which it could reach a test's log, so it writes to
// this global. The test clears it first because its contents outlive a single test.
std::string staticHeard;
void HearPingStatically(const PingEvent& e) { staticHeard += "static" + std::to_string(e.n); }

TEST_F(EventBusTest, FreeFunctionListensLikeAMethod) {
  staticHeard.clear();
  bus.Subscribe<PingEvent>(&HearPingStatically);
  bus.Raise(PingEvent{{}, 5});
  bus.Unsubscribe<PingEvent>(&HearPingStatically);
  bus.Raise(PingEvent{{}, 6});
  EXPECT_EQ(staticHeard, "static5");
}

// 3. Queue

TEST_F(EventBusTest, ListenerRaisingItsOwnTypeIsHeardAfterTheLastListener) {
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Ping());
  bus.Subscribe(c.Ping());
  // Only record 1 raises another. Without the check, record 2 would raise record 2 again and the
  // cascade would never end.
  a.then = [&](int n) {
    if (n == 1) bus.Raise(PingEvent{{}, 2});
  };

  bus.Raise(PingEvent{{}, 1});

  EXPECT_EQ(Take(), "a:ping1 b:ping1 c:ping1 a:ping2 b:ping2 c:ping2");
}

// Pong 3 must come out between pings 2 and 4, which holds only if records of different types wait
// in one common queue. A queue for each type would deliver both pings together.
TEST_F(EventBusTest, RecordsRaisedDuringOneDeliveryComeOutInRaiseOrder) {
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Pong());
  bus.Subscribe(c.Ping());
  a.then = [&](int n) {
    if (n != 1) return;
    bus.Raise(PingEvent{{}, 2});
    bus.Raise(PongEvent{{}, 3});
    bus.Raise(PingEvent{{}, 4});
  };

  bus.Raise(PingEvent{{}, 1});

  EXPECT_EQ(Take(), "a:ping1 c:ping1 a:ping2 c:ping2 b:pong3 a:ping4 c:ping4");
}

TEST_F(EventBusTest, RecordsRaisedByQueuedDeliveriesJoinTheEndOfTheSameQueue) {
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Pong());
  // Ping 4 reaches a as well. The check keeps it from raising pongs 2 and 3 again, which would
  // start the circle anew.
  a.then = [&](int n) {
    if (n != 1) return;
    bus.Raise(PongEvent{{}, 2});
    bus.Raise(PongEvent{{}, 3});
  };
  b.then = [&](int n) {
    if (n == 2) bus.Raise(PingEvent{{}, 4});
  };

  bus.Raise(PingEvent{{}, 1});

  // Ping 4 was raised while pong 2 was delivered, after pong 3 had been queued.
  EXPECT_EQ(Take(), "a:ping1 b:pong2 b:pong3 a:ping4");
}

TEST_F(EventBusTest, LongCascadeKeepsFirstInFirstOutOrder) {
  // Each record n raises 2n and 2n + 1, so a first-in, first-out queue hands them out as 1, 2, 3 ...
  // while the queue both grows and wraps around.
  constexpr int kLast = 300;
  std::vector<int> heard;
  a.then = [&](int n) {
    heard.push_back(n);
    // Every number from 2 to 300 has exactly one parent, n / 2 rounded down, so each is raised
    // once. Record 1 raises 2 and 3, record 2 raises 4 and 5; after record 149 the numbers 150 to
    // 299 are waiting. Children above kLast are dropped, which ends the cascade.
    for (int child : {2 * n, 2 * n + 1}) {
      if (child <= kLast) bus.Raise(PingEvent{{}, child});
    }
  };
  bus.Subscribe(a.Ping());

  bus.Raise(PingEvent{{}, 1});

  // The size is asserted first because the loop below indexes up to kLast - 1.
  ASSERT_EQ(heard.size(), static_cast<std::size_t>(kLast));
  for (int i = 0; i < kLast; ++i) ASSERT_EQ(heard[i], i + 1);
}

TEST_F(EventBusTest, QueuedRecordIsACopyTakenAtTheRaise) {
  std::vector<BigEvent> heard;
  struct BigListener {
    std::vector<BigEvent>* heard;
    // Copies the record, so that the test can examine it after the raise has returned.
    void OnBig(const BigEvent& e) { heard->push_back(e); }
  } big{&heard};
  bus.Subscribe<BigEvent>({&big, &BigListener::OnBig});
  bus.Subscribe(a.Ping());
  a.then = [&](int) {
    // Both records are locals of this step: they are overwritten after being raised and gone
    // before the queue reaches them. The values 7 and 8 can thus be heard only from copies. One
    // record is large and owns heap text, the other is small, so both ways of queueing are
    // covered.
    BigEvent event;
    event.values.fill(7);
    event.text = "a text long enough to live on the heap, not in the string itself";
    PongEvent pong{{}, 8};
    bus.Raise(event);
    bus.Raise(pong);
    event.values.fill(0);
    event.text = "changed";
    pong.n = 0;
  };
  bus.Subscribe(b.Pong());

  bus.Raise(PingEvent{{}, 1});

  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].values[31], 7);
  EXPECT_EQ(heard[0].text, "a text long enough to live on the heap, not in the string itself");
  EXPECT_EQ(Take(), "a:ping1 b:pong8");
}

TEST_F(EventBusTest, ListenerSubscribedDuringADeliveryHearsARecordRaisedEarlierInIt) {
  // The level counts a merge and raises progress; the panel is shown, and subscribes, in the same
  // delivery. The progress waits in the queue until the merge delivery ends, so the panel hears it.
  struct Level {
    Bus& bus;
    Listener& panel;
    // The raise comes before the subscription on purpose. If the progress were delivered at once,
    // nobody would be listening yet and the log would stay empty.
    void ItemsMerged(const MergeEvent&) {
      bus.Raise(ProgressEvent{{}, 0.5f});
      bus.Subscribe<ProgressEvent>({&panel, &Listener::OnProgress});
    }
  } level{bus, b};
  bus.Subscribe<MergeEvent>({&level, &Level::ItemsMerged});

  bus.Raise(MergeEvent{});

  EXPECT_EQ(Take(), "b:progress50");
}

// 4. Failing listeners

TEST_F(EventBusTest, ThrowingListenerIsLoggedAndTheListenersAfterItStillRun) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::string expectedLine;
  };
  const Case cases[] = {
      {"standard exception", [] { throw std::runtime_error("bad item"); },
       "EventBus::Raise(): a listener of PingEvent threw: bad item"},
      {"anything else", [] { throw 42; },
       "EventBus::Raise(): a listener of PingEvent threw an unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bus bus;
    std::string log;
    Listener first{"first", log}, failing{"failing", log}, last{"last", log};
    // Heard writes its entry before this step throws, which is why "failing" appears in the
    // expected log although its call never finishes normally.
    failing.then = [&](int) { c.fail(); };
    bus.Subscribe(first.Ping());
    bus.Subscribe(failing.Ping());
    bus.Subscribe(last.Ping());
    engine::LogCapture capture;

    // Two raises show that a listener stays subscribed after throwing. It fails once for each
    // record, hence the expected line twice.
    bus.Raise(PingEvent{{}, 1});
    bus.Raise(PingEvent{{}, 2});

    EXPECT_EQ(log, "first:ping1 failing:ping1 last:ping1 first:ping2 failing:ping2 last:ping2");
    EXPECT_EQ(capture.Texts(engine::LogLevel::Exception),
              (std::vector<std::string>{c.expectedLine, c.expectedLine}));
    // The exception must not leave the bus marked as delivering, since a later raise would then
    // look like a nested one.
    EXPECT_FALSE(bus.IsDelivering());
  }
}

TEST_F(EventBusTest, ThrowingListenerOfAQueuedRecordDoesNotStopTheQueue) {
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Pong());
  a.then = [&](int n) {
    if (n != 1) return;
    bus.Raise(PongEvent{{}, 2});
    bus.Raise(PingEvent{{}, 3});
  };
  // Throws while ping 3 is still waiting behind pong 2, so ping 3 is heard only if the queue goes
  // on after the failure.
  b.then = [](int) { throw std::logic_error("no"); };
  engine::LogCapture capture;

  bus.Raise(PingEvent{{}, 1});

  EXPECT_EQ(Take(), "a:ping1 b:pong2 a:ping3");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Exception, "a listener of PongEvent threw: no"));
}

TEST_F(EventBusTest, EmptyHandlerIsRefusedWithAnError) {
  engine::LogCapture capture;
  // A null target makes the whole handler empty even though the method is valid.
  bus.Subscribe<PingEvent>({static_cast<Listener*>(nullptr), &Listener::OnPing});
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 0u);
  EXPECT_EQ(capture.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"EventBus::Subscribe(): empty handler for PingEvent"});
}

// 5. Subscribing during a delivery

TEST(EventBusSubscribeDuringDelivery, NewListenerHearsTheCurrentRecordOnlyIfPlacedAfterTheCurrentOne) {
  // Listeners x (priority 2), y (1) and z (0); while y hears record 1 it subscribes n.
  struct Case {
    const char* name;
    float priority;
    std::string expected;
  };
  // The walk stands at y when n arrives, so n's place decides. At 1.5 it lands between x and y,
  // which record 1 has already passed. At 1.0 it ties with y, goes behind it and still hears
  // record 1. Record 2 finds n at its sorted place in either case.
  const Case cases[] = {
      {"ahead of everyone", 5.0f, "x:ping1 y:ping1 z:ping1 | n:ping2 x:ping2 y:ping2 z:ping2"},
      {"between the previous and the current one", 1.5f,
       "x:ping1 y:ping1 z:ping1 | x:ping2 n:ping2 y:ping2 z:ping2"},
      {"equal to the current one: right after it", 1.0f,
       "x:ping1 y:ping1 n:ping1 z:ping1 | x:ping2 y:ping2 n:ping2 z:ping2"},
      {"after everyone", -1.0f, "x:ping1 y:ping1 z:ping1 n:ping1 | x:ping2 y:ping2 z:ping2 n:ping2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bus bus;
    std::string log;
    Listener x{"x", log}, y{"y", log}, z{"z", log}, n{"n", log};
    bus.Subscribe(x.Ping(), 2.0f);
    bus.Subscribe(y.Ping(), 1.0f);
    bus.Subscribe(z.Ping(), 0.0f);
    bool subscribed = false;  // once only, so that a faulty walk shows as a repeat, not a hang
    y.then = [&](int) {
      if (!subscribed) bus.Subscribe(n.Ping(), c.priority);
      subscribed = true;
    };

    bus.Raise(PingEvent{{}, 1});
    // The next listener adds its own space, so the two records end up separated by " | ".
    log += " |";
    bus.Raise(PingEvent{{}, 2});

    EXPECT_EQ(log, c.expected);
  }
}

// No other test here uses this type, so its first subscription really happens inside the delivery
// below.
struct FirstSeenEvent : IEvent {};

TEST_F(EventBusTest, SubscribingToANewTypeDuringADeliveryLeavesTheDeliveryWhole) {
  // The first listener of a type the bus has never seen makes room for its list while a walks.
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Ping());
  struct Quiet {
    void OnFirstSeen(const FirstSeenEvent&) {}
  } quiet;
  a.then = [&](int) { bus.Subscribe<FirstSeenEvent>({&quiet, &Quiet::OnFirstSeen}); };

  bus.Raise(PingEvent{{}, 1});

  EXPECT_EQ(Take(), "a:ping1 b:ping1");
  // The log shows that the walk over the ping listeners survived; this count shows that the
  // subscription made in the middle of it took effect.
  EXPECT_EQ(bus.ListenerCount<FirstSeenEvent>(), 1u);
}

// 6. Unsubscribing

TEST_F(EventBusTest, UnsubscribeFindsTheListenerByTargetAndMethod) {
  struct Case {
    const char* name;
    std::function<void(Bus&)> unsubscribe;
    std::string expected;
  };
  // Each step gets the case's own bus as a parameter, which hides the fixture's bus. Only the
  // first and the last case match a's subscription, made with priority 3, so only they leave b
  // alone.
  const Case cases[] = {
      {"a newly made handler for the same object and method",
       [&](Bus& bus) {
         bus.Unsubscribe<PingEvent>({&a, &Listener::OnPing});
       },
       "b:ping1"},
      {"the same method on another object",
       [&](Bus& bus) {
         bus.Unsubscribe<PingEvent>({&c, &Listener::OnPing});
       },
       "a:ping1 b:ping1"},
      {"another method on the same object",
       [&](Bus& bus) {
         bus.Unsubscribe<PingEvent>({&a, &Listener::BumpPing});
       },
       "a:ping1 b:ping1"},
      {"the same handler for another type", [&](Bus& bus) { bus.Unsubscribe(a.Pong()); }, "a:ping1 b:ping1"},
      {"the priority argument plays no part", [&](Bus& bus) { bus.Unsubscribe(a.Ping(), 99.0f); }, "b:ping1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bus bus;
    bus.Subscribe(a.Ping(), 3.0f);
    bus.Subscribe(b.Ping());
    // Also proves that unsubscribing a handler the bus does not hold passes silently: the three
    // middle cases remove nothing and must log nothing.
    engine::LogCapture capture;

    c.unsubscribe(bus);
    bus.Raise(PingEvent{{}, 1});

    EXPECT_EQ(Take(), c.expected);
    EXPECT_TRUE(capture.Lines().empty());
  }
}

// a is subscribed with priorities 0 and 1. One call without a priority takes out both entries and
// leaves the count at 1.
TEST_F(EventBusTest, UnsubscribeRemovesEveryEqualListener) {
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Ping());
  bus.Subscribe(a.Ping(), 1.0f);
  bus.Unsubscribe(a.Ping());
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 1u);
  bus.Raise(PingEvent{{}, 1});
  EXPECT_EQ(Take(), "b:ping1");
}

TEST(EventBusUnsubscribeDuringDelivery, RemovedListenerNotYetReachedIsNotCalledAndNobodyElseIsDisturbed) {
  // Listeners w, x, y, z in that order; while x hears record 1 it unsubscribes one of them.
  struct Case {
    const char* name;
    const char* removed;
    std::string expected;
  };
  // Removing w, which was already called, is the subtle case. If the list closes up, y moves from
  // third to second place, and a walk that did not follow the shift would skip it.
  const Case cases[] = {
      {"one not reached yet", "y", "w:ping1 x:ping1 z:ping1 | w:ping2 x:ping2 z:ping2"},
      {"the current one itself", "x", "w:ping1 x:ping1 y:ping1 z:ping1 | w:ping2 y:ping2 z:ping2"},
      {"one already called", "w", "w:ping1 x:ping1 y:ping1 z:ping1 | x:ping2 y:ping2 z:ping2"},
      {"the last one", "z", "w:ping1 x:ping1 y:ping1 | w:ping2 x:ping2 y:ping2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bus bus;
    std::string log;
    std::vector<std::unique_ptr<Listener>> listeners;
    Listener* removed = nullptr;
    for (const char* name : {"w", "x", "y", "z"}) {
      listeners.push_back(std::make_unique<Listener>(name, log));
      bus.Subscribe(listeners.back()->Ping());
      if (std::string(name) == c.removed) removed = listeners.back().get();
    }
    // Index 1 is x, the second listener. Its call on record 1 leaves one listener behind it and
    // two ahead, so removals on either side can be tried.
    listeners[1]->then = [&](int record) {
      if (record == 1) bus.Unsubscribe(removed->Ping());
    };

    bus.Raise(PingEvent{{}, 1});
    log += " |";
    bus.Raise(PingEvent{{}, 2});

    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(EventBusTest, DuplicatesOnBothSidesOfTheCurrentListenerAreAllRemoved) {
  // b sits before and after the current listener c; both go, and d is neither skipped nor repeated.
  bus.Subscribe(a.Ping());
  bus.Subscribe(b.Ping());
  bus.Subscribe(c.Ping());
  bus.Subscribe(b.Ping());
  bus.Subscribe(d.Ping());
  // The order is a b c b d. The first b has already heard the record and the second has not, so b
  // appears once in the log, and d must still follow c.
  c.then = [&](int) { bus.Unsubscribe(b.Ping()); };

  bus.Raise(PingEvent{{}, 1});

  EXPECT_EQ(Take(), "a:ping1 b:ping1 c:ping1 d:ping1");
}

// 7. Duplicates

TEST_F(EventBusTest, HandlerSubscribedTwiceHearsEachRecordTwice) {
  bus.Subscribe(a.Ping());
  bus.Subscribe<PingEvent>({&a, &Listener::OnPing});
  EXPECT_EQ(bus.ListenerCount<PingEvent>(), 2u);
  bus.Raise(PingEvent{{}, 1});
  EXPECT_EQ(Take(), "a:ping1 a:ping1");
}

// 8. Lifetime

TEST_F(EventBusTest, ListenerIsCalledUntilUnsubscribedWhateverItsTargetsState) {
  // The bus never asks whether a target is still alive: a component marked as destroyed still
  // hears events until it unsubscribes.
  struct Component {
    bool destroyed = false;
    int heard = 0;
    void OnPing(const PingEvent&) { ++heard; }
  } component;
  engine::EventHandler<PingEvent> handler{&component, &Component::OnPing};
  bus.Subscribe(handler);

  // Only the flag changes; the object itself lives until the test ends. The raise after this line
  // still counts, the one after unsubscribing does not, giving 1.
  component.destroyed = true;
  bus.Raise(PingEvent{});
  bus.Unsubscribe(handler);
  bus.Raise(PingEvent{});

  EXPECT_EQ(component.heard, 1);
}

// From start to finish: a merge counted by a level, whose progress reaches a panel.

TEST(EventBusHelloWorld, MergeProgressReachesThePanelBeforeTheRaiseReturns) {
  Bus bus;
  std::vector<std::string> calls;

  struct Level {
    Bus& bus;
    std::vector<std::string>& calls;
    int merges = 0;
    int goal = 4;
    void ItemsMerged(const MergeEvent&) {
      ++merges;
      // The first merge gives 1 / 4 = 0.25, which std::to_string prints as 0.250000. This raise
      // happens inside the merge delivery, so it is queued, and "level counted 1" is recorded
      // before the panel's line.
      bus.Raise(ProgressEvent{{}, static_cast<float>(merges) / static_cast<float>(goal)});
      calls.push_back("level counted " + std::to_string(merges));
    }
  } level{bus, calls};

  struct Panel {
    std::vector<std::string>& calls;
    void ProgressUpdated(const ProgressEvent& e) {
      calls.push_back("panel shows " + std::to_string(e.value));
    }
  } panel{calls};

  bus.Subscribe<MergeEvent>({&level, &Level::ItemsMerged}, 0.0f);
  bus.Subscribe<ProgressEvent>({&panel, &Panel::ProgressUpdated}, 0.0f);

  bus.Raise(MergeEvent{});
  calls.push_back("raise returned");
  // The second merge still raises progress, 0.5 this time, but with the panel gone only the level
  // leaves a line.
  bus.Unsubscribe<ProgressEvent>({&panel, &Panel::ProgressUpdated}, 0.0f);
  bus.Raise(MergeEvent{});

  EXPECT_EQ(calls, (std::vector<std::string>{"level counted 1", "panel shows 0.250000", "raise returned",
                                             "level counted 2"}));
}

}  // namespace
