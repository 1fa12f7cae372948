// The input state: keys and buttons over frames, axes, fingers from touches and the mouse, focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::InputEvent;
using engine::InputFinger;
using engine::Key;

// Feeds made-up device events to the input state and checks what it reports after each frame. Push
// only queues an event; the Step inside Frame applies the queue, so a test reads the state after
// Frame and sees that one frame. Pressed, released, down and up flags last for a single frame,
// while held keys and listed fingers carry over, so the calls within a test build on each other.
// The last test has no fixture because it needs a process without a current world.
class InputFrames : public ::testing::Test {
 protected:
  engine::TestEngine engine;
  // The reference is taken from engine as the fixture is built, so engine has to stay declared
  // above it.
  engine::InputState& input = engine.GetWorld().Service<engine::InputState>();

  // Pushes the events and runs the one frame that applies them.
  void Frame(const std::vector<InputEvent>& events = {}) {
    // Events are pushed in the order given, and several tests depend on that order within one
    // frame.
    for (const InputEvent& e : events) input.Push(e);
    engine.Step();
  }
  std::vector<std::int64_t> FingerIds() const {
    std::vector<std::int64_t> ids;
    for (const InputFinger& f : input.Fingers()) ids.push_back(f.id);
    return ids;
  }
  // The pointer leads into the state's own list, so read it before the next Frame. It is null when
  // the id is not listed.
  const InputFinger* FindFinger(std::int64_t id) const {
    for (const InputFinger& f : input.Fingers())
      if (f.id == id) return &f;
    return nullptr;
  }
};

struct Flags {
  bool held, pressed, released;
};

TEST_F(InputFrames, KeyFlagsFollowTheFramesOfAPress) {
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    Flags expected;
  };
  // One key through a sequence of frames; each case is the next frame.
  const Case cases[] = {
      {"nothing yet", {}, {false, false, false}},
      {"goes down", {InputEvent::KeyDown(Key::Space)}, {true, true, false}},
      {"stays down", {}, {true, false, false}},
      {"repeat while held is no new press", {InputEvent::KeyDown(Key::Space)}, {true, false, false}},
      {"goes up", {InputEvent::KeyUp(Key::Space)}, {false, false, true}},
      {"stays up", {}, {false, false, false}},
      {"down and up in one frame",
       {InputEvent::KeyDown(Key::Space), InputEvent::KeyUp(Key::Space)},
       {false, true, true}},
      {"after the quick press", {}, {false, false, false}},
      {"up while not held is nothing", {InputEvent::KeyUp(Key::Space)}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Held tells how the frame ended, pressed and released what happened in it. A quick tap
    // therefore reads as not held but both pressed and released, and code that looks at held alone
    // would miss it.
    Frame(c.events);
    EXPECT_EQ(input.KeyHeld(Key::Space), c.expected.held);
    EXPECT_EQ(input.KeyPressed(Key::Space), c.expected.pressed);
    EXPECT_EQ(input.KeyReleased(Key::Space), c.expected.released);
    EXPECT_FALSE(input.KeyHeld(Key::Return));  // other keys are untouched
  }
}

TEST_F(InputFrames, MouseButtonsAreTrackedApartFromEachOther) {
  Frame({InputEvent::MouseDown(engine::MouseButton::Right, {10, 10})});
  // Buttons are numbered left 0, right 1, middle 2.
  EXPECT_TRUE(input.MouseButtonPressed(1));
  EXPECT_TRUE(input.MouseButtonHeld(1));
  EXPECT_FALSE(input.MouseButtonHeld(0));
  Frame({InputEvent::MouseUp(engine::MouseButton::Right, {10, 10}),
         InputEvent::MouseDown(engine::MouseButton::Middle, {10, 10})});
  EXPECT_TRUE(input.MouseButtonReleased(1));
  EXPECT_FALSE(input.MouseButtonHeld(1));
  EXPECT_TRUE(input.MouseButtonPressed(2));
  // Buttons outside the tracked range read as never down.
  Frame({InputEvent::MouseDown(7, {0, 0}), InputEvent::MouseDown(-1, {0, 0})});
  // Such numbers must be turned away on reading as well as on the event, so neither reaches past
  // the tracked buttons.
  EXPECT_FALSE(input.MouseButtonHeld(7));
  EXPECT_FALSE(input.MouseButtonPressed(-1));
}

TEST_F(InputFrames, EventsPushedDuringAFrameWaitForTheNextOne) {
  Frame();
  input.Push(InputEvent::KeyDown(Key::A));
  // The event waits in the queue, so what is read within a frame does not change halfway through
  // it.
  EXPECT_FALSE(input.KeyHeld(Key::A));
  engine.Step();
  EXPECT_TRUE(input.KeyPressed(Key::A));
}

TEST_F(InputFrames, FreeFunctionsReadTheCurrentWorld) {
  Frame({InputEvent::KeyDown(Key::F8), InputEvent::MouseMove({30, 40})});
  // The free functions find the input state through the current world, which the fixture's engine
  // provides.
  EXPECT_TRUE(engine::Input::KeyPressed(Key::F8));
  EXPECT_TRUE(engine::Input::KeyHeld(Key::F8));
  EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(30, 40));
  EXPECT_EQ(engine::Input::Fingers().size(), 0u);
}

TEST_F(InputFrames, MouseAxesAreThisFramesMovementTimesTheSensitivity) {
  Frame({InputEvent::MouseMove({100, 100})});
  // The first position seen is where the mouse is, not a movement from the origin.
  EXPECT_EQ(input.Axis("Mouse X"), 0.0f);
  Frame({InputEvent::MouseMove({110, 95}), InputEvent::MouseMove({130, 90})});
  // Both moves of the frame add up: x goes from 100 to 130, and 30 times the sensitivity of 0.1 is
  // 3. In y, 100 to 90 gives -1.
  EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), -1.0f);
  Frame();
  // Without movement the axis falls back to 0; it does not hold its last value.
  EXPECT_EQ(input.Axis("Mouse X"), 0.0f);
  EXPECT_EQ(input.Axis("Mouse Y"), 0.0f);
  // Presses carry the position too: moving between them counts.
  Frame({InputEvent::MouseDown(engine::MouseButton::Right, {140, 100})});
  // Measured from the last known position (130, 90), the press lies 10 further in x and in y, so
  // both axes read 1.
  EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(input.Axis("Mouse Y"), 1.0f);
}

TEST_F(InputFrames, ScrollWheelAddsTheStepsOfTheFrame) {
  Frame({InputEvent::Wheel(1.0f), InputEvent::Wheel(2.0f)});
  // Three steps at the starting sensitivity of 0.1.
  EXPECT_FLOAT_EQ(input.Axis("Mouse ScrollWheel"), 0.3f);
  Frame();
  EXPECT_EQ(input.Axis("Mouse ScrollWheel"), 0.0f);
  input.SetAxisSensitivity("Mouse ScrollWheel", 1.0f);
  Frame({InputEvent::Wheel(-2.0f)});
  // With a sensitivity of 1 the axis gives the raw steps, and the sign tells the direction.
  EXPECT_FLOAT_EQ(input.Axis("Mouse ScrollWheel"), -2.0f);
}

TEST_F(InputFrames, UnknownAxisReadsZeroAndIsLoggedOnce) {
  EXPECT_EQ(input.Axis("Horizontal"), 0.0f);
  EXPECT_EQ(input.Axis("Horizontal"), 0.0f);
  EXPECT_EQ(engine::Input::Axis("Vertical"), 0.0f);
  const std::vector<std::string> errors = engine.Errors();
  // Three reads but two names: the error is logged once for each name, whether it is read through
  // the state or the free function. The assert guards the indexing below.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "InputState::Axis(): no axis named \"Horizontal\"; it reads 0");
  EXPECT_NE(errors[1].find("\"Vertical\""), std::string::npos);
}

TEST_F(InputFrames, PointerPositionIsTheLastMouseOrTouchPosition) {
  Frame({InputEvent::MouseMove({5, 6})});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 6));
  Frame({InputEvent::FingerDown(3, {50, 60})});
  // A touch moves the pointer as the mouse does, and the latest event wins.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(50, 60));
  Frame({InputEvent::FingerMove(3, {70, 80})});
  EXPECT_EQ(input.PointerPosition(), glm::vec2(70, 80));
}

TEST_F(InputFrames, FingerIsListedFromItsDownToItsUpFrameAndThenGone) {
  Frame({InputEvent::FingerDown(7, {10, 20})});
  ASSERT_EQ(input.Fingers().size(), 1u);
  // A copy, so the values stay put while later frames change the list.
  InputFinger f = input.Fingers()[0];
  EXPECT_EQ(f.id, 7);
  EXPECT_EQ(f.index, 0);
  EXPECT_TRUE(f.downThisFrame);
  EXPECT_FALSE(f.upThisFrame);
  EXPECT_FALSE(f.fromMouse);
  EXPECT_EQ(f.startPosition, glm::vec2(10, 20));

  Frame({InputEvent::FingerMove(7, {15, 20}), InputEvent::FingerMove(7, {18, 24})});
  f = input.Fingers()[0];
  EXPECT_FALSE(f.downThisFrame);
  EXPECT_EQ(f.position, glm::vec2(18, 24));
  // The delta spans all moves of the frame, from (10, 20) to (18, 24), not just the last one.
  EXPECT_EQ(f.delta, glm::vec2(8, 4));
  EXPECT_EQ(f.startPosition, glm::vec2(10, 20));

  Frame();
  // A resting finger stays listed, with its delta back at zero.
  EXPECT_EQ(input.Fingers()[0].delta, glm::vec2(0, 0));

  Frame({InputEvent::FingerUp(7, {19, 24})});
  // The finger remains for the frame of its up, so that readers can see the flag and the final
  // position.
  ASSERT_EQ(input.Fingers().size(), 1u);
  EXPECT_TRUE(input.Fingers()[0].upThisFrame);
  EXPECT_EQ(input.Fingers()[0].position, glm::vec2(19, 24));

  Frame();
  EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(InputFrames, TouchDownAndUpInOneFrameIsListedOnceWithBothFlags) {
  Frame({InputEvent::FingerDown(1, {10, 10}), InputEvent::FingerUp(1, {10, 10})});
  // A tap shorter than a frame must not get lost, so it stays listed for that one frame with both
  // flags set.
  ASSERT_EQ(input.Fingers().size(), 1u);
  EXPECT_TRUE(input.Fingers()[0].downThisFrame);
  EXPECT_TRUE(input.Fingers()[0].upThisFrame);
  Frame();
  EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(InputFrames, FingerIndicesAreTheLowestFreeOnesAndComeBack) {
  Frame({InputEvent::FingerDown(10, {0, 0}), InputEvent::FingerDown(11, {0, 0}),
         InputEvent::FingerDown(12, {0, 0})});
  EXPECT_EQ(FingerIds(), (std::vector<std::int64_t>{10, 11, 12}));
  // Indices are handed out from 0 in the order of the downs: 10, 11 and 12 have 0, 1 and 2.
  EXPECT_EQ(FindFinger(12)->index, 2);

  // The finger that goes up keeps its index for its last frame; a finger going down beside it in
  // that frame takes the next free one.
  Frame({InputEvent::FingerUp(10, {0, 0}), InputEvent::FingerDown(13, {0, 0})});
  EXPECT_EQ(FindFinger(10)->index, 0);
  EXPECT_EQ(FindFinger(13)->index, 3);

  Frame({InputEvent::FingerDown(14, {0, 0})});
  // The list is in order of arrival, not of index: finger 14 comes last although it takes index 0,
  // free now that finger 10 is gone.
  EXPECT_EQ(FingerIds(), (std::vector<std::int64_t>{11, 12, 13, 14}));
  EXPECT_EQ(FindFinger(14)->index, 0);
  Frame({InputEvent::FingerUp(11, {0, 0})});
  // Index 1 became free only after the frame in which finger 11 went up, so the new finger comes
  // one frame later.
  Frame({InputEvent::FingerDown(15, {0, 0})});
  EXPECT_EQ(FindFinger(15)->index, 1);
}

TEST_F(InputFrames, MouseActsAsAFingerOnlyWhileNoTouchIsDown) {
  Frame({InputEvent::MouseDown(engine::MouseButton::Left, {100, 200})});
  ASSERT_EQ(input.Fingers().size(), 1u);
  EXPECT_TRUE(input.Fingers()[0].fromMouse);
  // The finger made from the mouse has a fixed id of its own.
  EXPECT_EQ(input.Fingers()[0].id, engine::kMouseFingerId);
  EXPECT_TRUE(input.Fingers()[0].downThisFrame);

  Frame({InputEvent::MouseMove({110, 190})});
  // Moves of the held mouse count as moves of its finger.
  EXPECT_EQ(input.Fingers()[0].delta, glm::vec2(10, -10));
  EXPECT_EQ(input.Fingers()[0].position, glm::vec2(110, 190));

  Frame({InputEvent::MouseUp(engine::MouseButton::Left, {110, 190})});
  EXPECT_TRUE(input.Fingers()[0].upThisFrame);
  Frame();
  EXPECT_TRUE(input.Fingers().empty());

  // While a touch is down, the left button makes no finger.
  Frame({InputEvent::FingerDown(4, {5, 5}), InputEvent::MouseDown(engine::MouseButton::Left, {100, 200})});
  EXPECT_EQ(FingerIds(), (std::vector<std::int64_t>{4}));
  // The button itself is still tracked; only the finger is left out.
  EXPECT_TRUE(input.MouseButtonHeld(engine::MouseButton::Left));
  Frame({InputEvent::MouseMove({120, 200})});
  // Moving the held mouse must not create the finger late.
  EXPECT_EQ(FingerIds(), (std::vector<std::int64_t>{4}));

  // Other buttons never make a finger.
  Frame({InputEvent::FingerUp(4, {5, 5}), InputEvent::MouseUp(engine::MouseButton::Left, {120, 200})});
  // Touch and left button went up in the frame before, so nothing else could account for a finger
  // here.
  Frame({InputEvent::MouseDown(engine::MouseButton::Right, {120, 200})});
  EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(InputFrames, TouchFingerIdsDoNotMeetTheMouseFinger) {
  // The mouse goes down first, so its finger exists by the time the touch arrives.
  Frame({InputEvent::MouseDown(engine::MouseButton::Left, {1, 1})});
  // A touch whose device id happens to equal the mouse finger's id is a finger of its own.
  Frame({InputEvent::FingerDown(engine::kMouseFingerId, {9, 9})});
  ASSERT_EQ(input.Fingers().size(), 2u);
  // Both entries carry the same id, so an id alone does not tell them apart; the index does.
  EXPECT_EQ(input.Fingers()[1].index, 1);
  Frame({InputEvent::FingerUp(engine::kMouseFingerId, {9, 9})});
  // The touch going up must end its own entry and leave the mouse's finger down.
  EXPECT_FALSE(input.Fingers()[0].upThisFrame);
  EXPECT_TRUE(input.Fingers()[1].upThisFrame);
}

TEST_F(InputFrames, FocusLostReleasesKeysButtonsAndFingers) {
  // The mouse comes before the touch in this list, otherwise the touch would keep the mouse from
  // making a finger and there would be one, not two.
  Frame({InputEvent::KeyDown(Key::LeftShift), InputEvent::KeyDown(Key::W),
         InputEvent::MouseDown(engine::MouseButton::Left, {10, 10}), InputEvent::FingerDown(2, {20, 20})});
  ASSERT_EQ(input.Fingers().size(), 2u);
  Frame({InputEvent::FocusLost()});
  for (Key key : {Key::LeftShift, Key::W}) {
    SCOPED_TRACE(std::string(engine::KeyName(key)));
    EXPECT_FALSE(input.KeyHeld(key));
    // A lost focus reads like a normal release for one frame, so code waiting for the key to come
    // up is not left hanging.
    EXPECT_TRUE(input.KeyReleased(key));
  }
  EXPECT_FALSE(input.KeyReleased(Key::A));  // keys that were not held are not released
  EXPECT_FALSE(input.MouseButtonHeld(engine::MouseButton::Left));
  EXPECT_TRUE(input.MouseButtonReleased(engine::MouseButton::Left));
  ASSERT_EQ(input.Fingers().size(), 2u);
  EXPECT_TRUE(input.Fingers()[0].upThisFrame);
  EXPECT_TRUE(input.Fingers()[1].upThisFrame);
  EXPECT_TRUE(input.Fingers()[0].cancelled && input.Fingers()[1].cancelled) << "let go, not lifted";
  // The fingers let go are listed for one frame more, as lifted ones are.
  Frame();
  EXPECT_TRUE(input.Fingers().empty());
  // A late up from the device for the finger let go is ignored.
  Frame({InputEvent::FingerUp(2, {20, 20}), InputEvent::KeyUp(Key::W)});
  EXPECT_TRUE(input.Fingers().empty());
  EXPECT_FALSE(input.KeyReleased(Key::W));
}

TEST_F(InputFrames, ATouchTheSystemTakesAwayGoesUpCancelledAndTheOthersStay) {
  Frame({InputEvent::FingerDown(1, {10, 10}), InputEvent::FingerDown(2, {20, 20})});
  Frame({InputEvent::FingerCancel(2, {25, 20})});
  // Finger 2 keeps its place in the list for this last frame, so both indexes below are valid.
  ASSERT_EQ(input.Fingers().size(), 2u);
  EXPECT_FALSE(input.Fingers()[0].upThisFrame);
  EXPECT_FALSE(input.Fingers()[0].cancelled);
  EXPECT_TRUE(input.Fingers()[1].upThisFrame);
  EXPECT_TRUE(input.Fingers()[1].cancelled);
  // The cancel brings a position with it, which becomes the finger's last.
  EXPECT_EQ(input.Fingers()[1].position, glm::vec2(25, 20));
  Frame();
  ASSERT_EQ(input.Fingers().size(), 1u);
  EXPECT_EQ(input.Fingers()[0].id, 1);
}

TEST(InputWithoutWorld, FreeFunctionsReadNothingAndLogAnError) {
  // A test engine that dies leaves World::Current() pointing at its world when no world was current
  // before it; ctest runs each test in a process of its own, where this one starts clean.
  if (engine::World::Current()) GTEST_SKIP() << "an earlier test of this process left a current world";
  // The capture has to exist before the calls whose errors it is to collect.
  engine::LogCapture log;
  // Without a world the reads fall back to false, 0 and an empty list, so callers can go on.
  EXPECT_FALSE(engine::Input::KeyHeld(Key::A));
  EXPECT_EQ(engine::Input::Axis("Mouse X"), 0.0f);
  EXPECT_TRUE(engine::Input::Fingers().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Input::KeyHeld(): no current world"));
}

}  // namespace
