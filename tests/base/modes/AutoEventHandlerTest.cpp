/*
 * Checks the record that ties an event to a callback, with real components from a test engine as
 * callback targets. Two records are equal when event, target object and method match, whatever
 * owner was given. Whether the event still counts as alive depends on that owner.
 */
#include <gtest/gtest.h>

#include "base/modes/AutoEventHandler.h"
#include "engine/testing/TestEngine.h"
#include "tests/base/modes/TestModes.h"

namespace {

using Tovik::Base::AutoEventHandler;
using namespace modetest;

TEST(AutoEventHandlerEquality, SameEventAndEqualCallbackMakeEqualRecords) {
  engine::TestEngine engine;
  auto* mode = engine.Create("A")->AddComponent<ModeA>();
  auto* other = engine.Create("B")->AddComponent<ModeB>();
  auto* button = engine.Create("Button")->AddComponent<TestButton>();
  const AutoEventHandler record(button->onPress, PressOf(mode));

  const struct {
    const char* name;
    AutoEventHandler candidate;
    bool equal;
  } cases[] = {
      {"callback made anew", {button->onPress, PressOf(mode)}, true},
      {"owner given for the same event", {button->onPress, PressOf(mode), button}, true},
      {"another event", {button->onHold, PressOf(mode)}, false},
      {"another method", {button->onPress, HoldOf(mode)}, false},
      {"another object", {button->onPress, PressOf(other)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record == c.candidate, c.equal);
    // The operands are swapped as well, because a lopsided operator== could pass the first check
    // alone.
    EXPECT_EQ(c.candidate == record, c.equal);
  }
}

TEST(AutoEventHandlerLifetime, EventIsAliveUntilItsOwnerIsDestroyed) {
  engine::TestEngine engine;
  auto* mode = engine.Create("A")->AddComponent<ModeA>();
  auto* button = engine.Create("Button")->AddComponent<TestButton>();
  engine::BindableEvent<> ownerless;
  const AutoEventHandler owned(button->onPress, PressOf(mode), button);
  // Without an owner there is nothing whose destruction could end the event, so this record goes
  // on reporting it alive after the button has gone.
  const AutoEventHandler free(ownerless, PressOf(mode));
  EXPECT_TRUE(owned.EventIsAlive());

  button->Owner().Destroy();
  engine.Step();

  EXPECT_FALSE(owned.EventIsAlive());
  EXPECT_TRUE(free.EventIsAlive());
}

}  // namespace
