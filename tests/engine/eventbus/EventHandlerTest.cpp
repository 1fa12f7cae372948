/*
 * Binds engine::EventHandler to methods and free functions, then checks calling, equality and
 * emptiness. Static assertions cover the bindings that must not compile, and the tests cover those
 * that do. Equality matters to callers because a handler built anew from the same target and
 * method must match the earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/eventbus/EventHandler.h"

namespace {

struct PingEvent {
  int n = 0;
};

struct Target {
  std::string heard;
  void OnPing(const PingEvent& e) { heard += "ping" + std::to_string(e.n) + " "; }
  void OnPingAgain(const PingEvent& e) { heard += "again" + std::to_string(e.n) + " "; }
  void Bump(PingEvent& e) { ++e.n; }
  // A const method may be bound through a const pointer as well as a plain one; the equality cases
  // use both.
  void Peek(const PingEvent&) const {}
};

// A second base first, so that the Target part of a Mixed does not sit at the Mixed's own address.
struct Padding {
  // Real data and a virtual destructor give this base a size of its own, so Target has to sit
  // further into the object.
  long long padding[3] = {};
  virtual ~Padding() = default;
};
struct Mixed : Padding, Target {};

struct PongEvent {};

using PingHandler = engine::EventHandler<PingEvent>;
// The trait yields false for a binding that does not compile, so the refusal itself can be tested.
static_assert(!std::is_constructible_v<PingHandler, const Target*, decltype(&Target::OnPing)>,
              "a plain method cannot be bound to a const target");
static_assert(!std::is_constructible_v<PingHandler, Target*, void (Target::*)(const PongEvent&)>,
              "a method of another event type cannot be bound");
static_assert(!std::is_constructible_v<PingHandler, Target*, void (Target::*)(PingEvent&&)>,
              "a method taking the record by rvalue cannot be bound");
static_assert(!std::is_constructible_v<PingHandler, int (*)(const PingEvent&)>, "a handler returns nothing");

std::string freeHeard;
void FreePing(const PingEvent& e) { freeHeard += "free" + std::to_string(e.n) + " "; }
void OtherFreePing(const PingEvent&) {}

TEST(EventHandler, CallsTheBoundMethodOnItsTarget) {
  Target target;
  Mixed mixed;
  PingEvent event{4};

  // The order of these calls matters: the first two hear 4, Bump then raises the caller's own
  // event to 5, and FreePing hears 5.
  engine::EventHandler<PingEvent>{&target, &Target::OnPing}(event);
  // The inherited method must reach the Target part of the object, not the object's first byte.
  engine::EventHandler<PingEvent>{&mixed, &Target::OnPing}(event);
  engine::EventHandler<PingEvent>{&target, &Target::Bump}(event);
  engine::EventHandler<PingEvent>{&FreePing}(event);

  EXPECT_EQ(target.heard, "ping4 ");
  EXPECT_EQ(mixed.heard, "ping4 ");
  EXPECT_EQ(event.n, 5);
  EXPECT_EQ(freeHeard, "free5 ");
}

TEST(EventHandler, EqualWhenTargetAndMethodAreEqual) {
  Target one;
  Target two;
  Mixed mixed;
  const Target& constOne = one;
  using Handler = engine::EventHandler<PingEvent>;
  struct Case {
    const char* name;
    Handler a;
    Handler b;
    bool equal;
  };
  // In the inherited case, &mixed and the Target pointer hold different addresses. They compare
  // equal only if the handler converts to the Target part before storing it.
  const Case cases[] = {
      {"same object and method, made separately", {&one, &Target::OnPing}, {&one, &Target::OnPing}, true},
      {"same method on another object", {&one, &Target::OnPing}, {&two, &Target::OnPing}, false},
      {"another method on the same object", {&one, &Target::OnPing}, {&one, &Target::OnPingAgain}, false},
      {"const method through const and plain pointer",
       {&constOne, &Target::Peek},
       {&one, &Target::Peek},
       true},
      {"inherited method through derived and base pointer",
       {&mixed, &Target::OnPing},
       {static_cast<Target*>(&mixed), &Target::OnPing},
       true},
      {"same free function", {&FreePing}, {&FreePing}, true},
      {"other free function", {&FreePing}, {&OtherFreePing}, false},
      {"null target is empty, like any empty handler",
       {static_cast<Target*>(nullptr), &Target::OnPing},
       {static_cast<void (*)(const PingEvent&)>(nullptr)},
       true},
      {"empty and bound", {static_cast<Target*>(nullptr), &Target::OnPing}, {&one, &Target::OnPing}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared in both directions, since equality must not depend on which side a handler stands.
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(EventHandler, NullTargetMethodOrFunctionGivesAnEmptyHandler) {
  Target target;
  void (Target::*noMethod)(const PingEvent&) = nullptr;
  EXPECT_TRUE(engine::EventHandler<PingEvent>(static_cast<Target*>(nullptr), &Target::OnPing).IsEmpty());
  EXPECT_TRUE(engine::EventHandler<PingEvent>(&target, noMethod).IsEmpty());
  EXPECT_TRUE(engine::EventHandler<PingEvent>(static_cast<void (*)(PingEvent&)>(nullptr)).IsEmpty());
  // The counterpart to the empty ones: a handler with both parts present must not report itself
  // empty.
  EXPECT_FALSE(engine::EventHandler<PingEvent>(&target, &Target::OnPing).IsEmpty());
}

}  // namespace
