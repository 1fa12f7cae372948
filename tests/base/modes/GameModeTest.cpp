/*
 * Tests the listeners a game mode records and removes by itself when it is exited. The fixture
 * registers ModeA and ModeB, enters ModeA and offers a button with two events. Tests add listeners
 * through the modes, switch with GoTo, and then compare the modes' records, the events' listener
 * counts and the shared journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/modes/GameMode.h"
#include "base/modes/GameModeController.h"
#include "engine/testing/TestEngine.h"
#include "tests/base/modes/TestModes.h"

namespace {

using Tovik::Base::GameModeController;
using namespace modetest;

using Lines = std::vector<std::string>;

/// Two registered modes, A current, and a button whose events the modes listen to.
class GameModeListeners : public ::testing::Test {
 protected:
  GameModeListeners() {
    Journal().clear();
    a = engine.Create("A")->AddComponent<ModeA>();
    b = engine.Create("B")->AddComponent<ModeB>();
    button = engine.Create("Button")->AddComponent<TestButton>();
    engine::SceneObject* object = engine.Create("Controller");
    object->SetActive(false);
    controller = object->AddComponent<GameModeController>();
    controller->gameModeList = {engine::Ref<Tovik::Base::GameMode>(a), engine::Ref<Tovik::Base::GameMode>(b)};
    // Activation registers both modes and leaves them off. Only then can GoTo find ModeA, and the
    // journal is cleared last so that tests start without these setup lines.
    object->SetActive(true);
    controller->GoTo<ModeA>();
    Journal().clear();
  }

  // The pointers below refer to objects made through this engine; the fixture does not delete them
  // itself.
  engine::TestEngine engine;
  ModeA* a = nullptr;
  ModeB* b = nullptr;
  TestButton* button = nullptr;
  GameModeController* controller = nullptr;
};

TEST_F(GameModeListeners, AddedListenerHearsTheEventUntilTheModeIsExited) {
  a->AddAutoEventListener(button->onPress, PressOf(a));
  // ModeB has not been entered yet, but its listener works at once: the first press reaches both
  // modes, in the order they were added.
  b->AddAutoEventListener(button->onPress, PressOf(b));
  button->onPress.Invoke();
  EXPECT_EQ(Journal(), (Lines{"ModeA.Pressed", "ModeB.Pressed"}));
  Journal().clear();

  controller->GoTo<ModeB>();
  button->onPress.Invoke();

  EXPECT_EQ(Journal(),
            (Lines{"ModeB.OnEnter", "ModeB.OnEnable", "ModeA.OnExit", "ModeA.OnDisable", "ModeB.Pressed"}));
  // Leaving ModeA drops its listener and its record together. ModeB keeps its own, added before it
  // was entered, because entering does not clear the records.
  EXPECT_TRUE(a->AutoEventHandlers().empty());
  EXPECT_EQ(b->AutoEventHandlers().size(), 1u);
  EXPECT_EQ(button->onPress.ListenerCount(), 1u);
}

TEST_F(GameModeListeners, ExitRemovesEveryRecordedListenerAndLeavesOthers) {
  a->AddAutoEventListener(button->onPress, PressOf(a));
  a->AddAutoEventListener(button->onHold, HoldOf(a));
  a->AddAutoEventListener(button->onPress, PressOf(a));  // the same pair twice is two listeners
  button->onHold.AddListener(HoldOf(b));                 // added directly, not a mode record
  EXPECT_EQ(a->AutoEventHandlers().size(), 3u);
  EXPECT_EQ(button->onPress.ListenerCount(), 2u);

  // ModeA has two records on onPress and one on onHold, and exiting must remove all three. The
  // direct listener on onHold is in no record, so it is the one left to hear the event.
  controller->GoTo<ModeB>();

  EXPECT_TRUE(a->AutoEventHandlers().empty());
  EXPECT_EQ(button->onPress.ListenerCount(), 0u);
  ASSERT_EQ(button->onHold.ListenerCount(), 1u);
  Journal().clear();
  button->onHold.Invoke();
  EXPECT_EQ(Journal(), (Lines{"ModeB.Held"}));
}

// Each case adds one listener and then a second that differs in at most one part. Only a full
// match is dropped: the same method on onHold gives two records but still one listener on onPress,
// while another method or object gives two of both.
TEST_F(GameModeListeners, AddUniqueSkipsOnlyAnEqualRecord) {
  enum class Second { SameEventSameMethod, OtherEvent, OtherMethod, OtherObject };
  const struct {
    const char* name;
    Second second;
    std::size_t records;
    std::size_t pressListeners;
  } cases[] = {
      {"a new callback for the same object and method on the same event", Second::SameEventSameMethod, 1, 1},
      {"the same callback on another event", Second::OtherEvent, 2, 1},
      {"another method of the same object", Second::OtherMethod, 2, 2},
      {"the same method of another object", Second::OtherObject, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a->AddUniqueAutoEventListener(button->onPress, PressOf(a));
    switch (c.second) {
      case Second::SameEventSameMethod:
        a->AddUniqueAutoEventListener(button->onPress, PressOf(a));
        break;
      case Second::OtherEvent:
        a->AddUniqueAutoEventListener(button->onHold, PressOf(a));
        break;
      case Second::OtherMethod:
        a->AddUniqueAutoEventListener(button->onPress, HoldOf(a));
        break;
      case Second::OtherObject:
        // The callback points to ModeB but is recorded by ModeA, so it is ModeA's exit that
        // removes it.
        a->AddUniqueAutoEventListener(button->onPress, PressOf(b));
        break;
    }
    EXPECT_EQ(a->AutoEventHandlers().size(), c.records);
    EXPECT_EQ(button->onPress.ListenerCount(), c.pressListeners);

    // Exiting and entering again starts the next case from no listeners.
    controller->GoTo<ModeB>();
    // Both events are summed because the second listener may sit on either one. A leftover would
    // distort the counts of the following case.
    EXPECT_EQ(button->onPress.ListenerCount() + button->onHold.ListenerCount(), 0u);
    controller->GoTo<ModeA>();
  }
}

TEST_F(GameModeListeners, ExitAfterTheEventsOwnerIsDestroyedLeavesItAlone) {
  // The button is passed as the owner of its events, in both ways of adding. That is how the
  // records can tell later that the events are gone.
  a->AddAutoEventListener(button->onPress, PressOf(a), button);
  a->AddUniqueAutoEventListener(button->onHold, PressOf(a), button);
  button->Owner().Destroy();
  engine.Step();
  // This confirms the situation the test needs. The events are members of the destroyed button, so
  // the exit below has to drop its records without touching them.
  ASSERT_FALSE(a->AutoEventHandlers().front().EventIsAlive());

  controller->GoTo<ModeB>();

  EXPECT_TRUE(a->AutoEventHandlers().empty());
  EXPECT_TRUE(IsOff(*a));
}

}  // namespace
