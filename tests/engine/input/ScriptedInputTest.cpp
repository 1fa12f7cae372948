// The scripted input: a timeline of events delivered to the input state as frames pass.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::InputEvent;
using engine::Key;

// The engine is declared first because the two references are bound to services of its world;
// members are initialized in this order.
class Script : public ::testing::Test {
 protected:
  engine::TestEngine engine;
  engine::ScriptedInput& script = engine.GetWorld().Service<engine::ScriptedInput>();
  engine::InputState& input = engine.GetWorld().Service<engine::InputState>();
};

TEST_F(Script, TimelineDeliversEachEventInItsFrame) {
  engine.Step(2);  // the offsets count from the next frame, however many have passed
  // Scheduled out of order on purpose: the release at offset 3 is added before the press at offset
  // 0, so the frame must come from the offset and not from the order of the calls.
  script.At(3, InputEvent::KeyUp(Key::Space));
  script.At(0, InputEvent::KeyDown(Key::Space));
  // Down and up share offset 1, so Return is both pressed and released within a single frame.
  script.At(1, InputEvent::KeyDown(Key::Return));
  script.At(1, InputEvent::KeyUp(Key::Return));

  struct Expect {
    const char* name;
    bool spacePressed, spaceHeld, spaceReleased, returnPressed, returnReleased;
  };
  const Expect frames[] = {
      {"offset 0", true, true, false, false, false},
      {"offset 1: both in scheduling order", false, true, false, true, true},
      {"offset 2", false, true, false, false, false},
      {"offset 3", false, false, true, false, false},
  };
  // One step per row. Pressed and released last for one frame while held stays on, so at offset 2
  // Space is held and nothing else is set.
  for (const Expect& e : frames) {
    SCOPED_TRACE(e.name);
    engine.Step();
    EXPECT_EQ(input.KeyPressed(Key::Space), e.spacePressed);
    EXPECT_EQ(input.KeyHeld(Key::Space), e.spaceHeld);
    EXPECT_EQ(input.KeyReleased(Key::Space), e.spaceReleased);
    EXPECT_EQ(input.KeyPressed(Key::Return), e.returnPressed);
    EXPECT_EQ(input.KeyReleased(Key::Return), e.returnReleased);
  }
  EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(Script, TapPutsAFingerDownAndLiftsItLater) {
  // With a length of 2 the finger is down in the first step, unchanged in the second, lifted in
  // the third and gone from the list in the fourth.
  const std::int64_t id = script.Tap({100, 200}, 2);
  engine.Step();
  ASSERT_EQ(input.Fingers().size(), 1u);
  EXPECT_EQ(input.Fingers()[0].id, id);
  EXPECT_TRUE(input.Fingers()[0].downThisFrame);
  EXPECT_EQ(input.Fingers()[0].position, glm::vec2(100, 200));
  engine.Step();
  EXPECT_FALSE(input.Fingers()[0].upThisFrame);
  engine.Step();
  // A lifted finger stays listed for the frame of its lift, so that code can still see it go up.
  EXPECT_TRUE(input.Fingers()[0].upThisFrame);
  engine.Step();
  EXPECT_TRUE(input.Fingers().empty());
  // Two taps get two fingers.
  EXPECT_NE(script.Tap({1, 1}), script.Tap({2, 2}));
}

TEST_F(Script, HelpersAndDirectPushesMeetInOneFrame) {
  script.FingerDown(5, {10, 10});
  script.FingerMove(5, {20, 10});
  input.Push(InputEvent::MouseMove({3, 4}));  // queued before the frame: applied before the script's
  engine.Step();
  ASSERT_EQ(input.Fingers().size(), 1u);
  EXPECT_EQ(input.Fingers()[0].position, glm::vec2(20, 10));
  // The finger's last position wins over the mouse's (3, 4), because the script's events were
  // applied after the pushed one.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(20, 10));
  script.FingerUp(5, {20, 10});
  script.MouseDown({3, 4}, engine::MouseButton::Right);
  engine.Step();
  EXPECT_TRUE(input.Fingers()[0].upThisFrame);
  EXPECT_TRUE(input.MouseButtonPressed(engine::MouseButton::Right));
}

TEST_F(Script, NegativeOffsetIsAnErrorAndDropsTheEvent) {
  // Offset 0 is the next frame and the smallest one accepted; below it nothing is queued and one
  // error is recorded.
  script.At(-1, InputEvent::KeyDown(Key::A));
  EXPECT_EQ(script.Pending(), 0u);
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_EQ(engine.Errors()[0], "ScriptedInput::At(): negative frame offset -1; event dropped");
}

TEST(ScriptLifetime, ScriptMadeBeforeTheStateStillFeedsItAndBothDieWithTheWorld) {
  engine::TestEngine engine;
  // The script is asked for first, and the test fetches the InputState only after the step that
  // must already have delivered to it.
  engine::ScriptedInput& script = engine.GetWorld().Service<engine::ScriptedInput>();
  script.Press(Key::Tab);
  engine.Step();
  EXPECT_TRUE(engine.GetWorld().Service<engine::InputState>().KeyPressed(Key::Tab));
  // Nothing is checked after this line; the test is that the engine can be destroyed with an event
  // left in the queue.
  script.At(5, InputEvent::KeyUp(Key::Tab));  // still pending when the world goes
}

}  // namespace
