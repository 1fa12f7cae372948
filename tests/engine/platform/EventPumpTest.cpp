// The event pump: SDL events pushed to SDL's queue come out as input and as app requests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/InputState.h"
#include "engine/platform/EventPump.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Key;

// Builds SDL events by hand, pushes them into SDL's real queue and checks what the event pump
// makes of them. The helpers zero an event and fill in the fields a test needs. The fixture's Pump
// then pushes a batch, lets the engine's pump turn it into input and app requests, and runs one
// frame, after which the tests read the input state. That state carries over from one Pump to the
// next within a test, so the order of calls and table rows matters.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = code;
  return e;
}

// Coordinates are window pixels counted from the top-left. The device id defaults to an ordinary
// mouse; SDL_TOUCH_MOUSEID marks an event SDL made from a touch.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Coordinates are fractions of the window from 0 to 1, not pixels. The finger id must stay the
// same from down to up for the events to belong to one touch.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The two data values depend on the kind of window event; for a size change they are the new width
// and height.
SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// SDL's queue and the screen size are shared by the whole process, so the fixture resets both
// before a test and puts the screen size back afterwards.
class Pumping : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Drops whatever is queued already, from starting SDL or from an earlier test, so that the
    // pump sees just the events pushed here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine::Screen::SetSize(540, 960);
  }
  void TearDown() override {
    // The resize test leaves the screen at 1080 x 1920, which would shift the positions expected
    // by tests that run later.
    engine::Screen::SetSize(540, 960);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // Pushes the events, pumps them and runs the frame that applies them.
  engine::PlatformEvents Pump(std::vector<SDL_Event> events) {
    // SDL_PushEvent copies the event and returns 1 when it was queued, 0 when a filter dropped it
    // and a negative number on an error, so the check is for exactly 1.
    for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    engine::PlatformEvents result = engine::PumpPlatformEvents(input);
    // The frame comes after the pump, so that presses and releases from this batch are the ones
    // reported as new when the test looks.
    engine.Step();
    return result;
  }

  engine::TestEngine engine;
  // Refers to a service inside the engine's world, so it must stay declared after the engine,
  // which has to be constructed first.
  engine::InputState& input = engine.GetWorld().Service<engine::InputState>();
};

TEST_F(Pumping, PositionsBecomePixelsFromTheBottomLeft) {
  struct Case {
    const char* name;
    SDL_Event event;
    glm::vec2 expected;
  };
  // The screen is 540 x 960: mouse rows 0..959 top-down, touches 0..1 top-down.
  const Case cases[] = {
      {"mouse at the top-left", MouseMotion(0, 0), {0, 959}},
      {"mouse at the bottom-right", MouseMotion(539, 959), {539, 0}},
      {"mouse press", MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200), {100, 759}},
      {"touch at the top-left", Touch(SDL_FINGERDOWN, 1, 0.0f, 0.0f), {0, 959}},
      {"touch at the bottom-right", Touch(SDL_FINGERMOTION, 1, 1.0f, 1.0f), {539, 0}},
      {"touch in the middle", Touch(SDL_FINGERUP, 1, 0.5f, 0.25f), {269.5f, 719.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pump({c.event});
    EXPECT_FLOAT_EQ(input.PointerPosition().x, c.expected.x);
    EXPECT_FLOAT_EQ(input.PointerPosition().y, c.expected.y);
  }
}

TEST_F(Pumping, TouchesBecomeFingersWithTheirIds) {
  Pump({Touch(SDL_FINGERDOWN, 42, 0.5f, 0.5f), Touch(SDL_FINGERDOWN, 43, 0.1f, 0.1f)});
  ASSERT_EQ(input.Fingers().size(), 2u);
  EXPECT_EQ(input.Fingers()[0].id, 42);
  EXPECT_EQ(input.Fingers()[1].id, 43);
  EXPECT_TRUE(input.Fingers()[1].downThisFrame);
  Pump({Touch(SDL_FINGERMOTION, 42, 0.6f, 0.5f), Touch(SDL_FINGERUP, 43, 0.1f, 0.1f)});
  // The finger moved by 0.1 of the width, which is 0.1 * 539 = 53.9 pixels.
  EXPECT_NEAR(input.Fingers()[0].delta.x, 53.9f, 1e-3f);
  // A lifted finger stays in the list for the frame in which it goes up, so index 1 is still valid
  // here.
  EXPECT_TRUE(input.Fingers()[1].upThisFrame);
}

TEST_F(Pumping, KeysMapByTheirSymbolAndRepeatsAreDropped) {
  struct Case {
    const char* name;
    SDL_Keycode code;
    Key key;
  };
  // The key events carry a symbol but no scancode, so these rows pass only if the mapping goes by
  // the symbol.
  const Case cases[] = {
      {"letter", SDLK_q, Key::Q},           {"digit", SDLK_7, Key::Digit7},
      {"function", SDLK_F8, Key::F8},       {"arrow", SDLK_LEFT, Key::LeftArrow},
      {"space", SDLK_SPACE, Key::Space},    {"return", SDLK_RETURN, Key::Return},
      {"escape", SDLK_ESCAPE, Key::Escape}, {"shift", SDLK_RSHIFT, Key::RightShift},
      {"ctrl", SDLK_LCTRL, Key::LeftCtrl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pump({KeyEvent(SDL_KEYDOWN, c.code)});
    EXPECT_TRUE(input.KeyPressed(c.key));
    // A repeat while held is no second press; the up releases the key.
    Pump({KeyEvent(SDL_KEYDOWN, c.code, 1)});
    // Pressed means newly pressed in this frame. The key is still down, but a repeat that got
    // through could count as a new press.
    EXPECT_FALSE(input.KeyPressed(c.key));
    Pump({KeyEvent(SDL_KEYUP, c.code)});
    EXPECT_TRUE(input.KeyReleased(c.key));
  }
  // A key the engine does not know is no input at all.
  Pump({KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)});
  // Looks at the whole range of keys, so it would also notice a key from the table that was never
  // let go.
  for (int k = 0; k < engine::kKeyCount; ++k) EXPECT_FALSE(input.KeyHeld(static_cast<Key>(k)));
}

TEST_F(Pumping, MouseButtonsAreNumberedLeftRightMiddle) {
  Pump({MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1),
        MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1),
        MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1)});
  EXPECT_TRUE(input.MouseButtonPressed(engine::MouseButton::Left));
  EXPECT_TRUE(input.MouseButtonPressed(engine::MouseButton::Right));
  EXPECT_TRUE(input.MouseButtonPressed(engine::MouseButton::Middle));
  Pump({MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1)});
  EXPECT_TRUE(input.MouseButtonReleased(engine::MouseButton::Right));
  EXPECT_TRUE(input.MouseButtonHeld(engine::MouseButton::Middle));
  // Three buttons went down, yet the mouse stands for a single finger, marked as coming from the
  // mouse.
  ASSERT_EQ(input.Fingers().size(), 1u);
  EXPECT_TRUE(input.Fingers()[0].fromMouse);
}

TEST_F(Pumping, WheelStepsFollowTheWheelsDirection) {
  SDL_Event up{};
  up.type = SDL_MOUSEWHEEL;
  up.wheel.y = 2;
  // The whole and the precise step count are both set and agree, as they would in a real event.
  up.wheel.preciseY = 2.0f;
  Pump({up});
  // One wheel step counts as 0.1 on this axis, so two steps give 0.2.
  EXPECT_FLOAT_EQ(input.Axis("Mouse ScrollWheel"), 0.2f);
  SDL_Event flipped = up;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Pump({flipped});
  // The same steps with the direction flipped change sign. The result is -0.2 and not 0, so the
  // axis holds this frame's steps and does not add them up.
  EXPECT_FLOAT_EQ(input.Axis("Mouse ScrollWheel"), -0.2f);
}

TEST_F(Pumping, EventsMadeUpBetweenMouseAndTouchAreDropped) {
  // SDL can send a mouse event for a touch and a touch event for the mouse, marked by these
  // special device ids. Taking them as input would count one action twice.
  Pump({MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID),
        MouseMotion(20, 20, SDL_TOUCH_MOUSEID), Touch(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
  EXPECT_FALSE(input.MouseButtonHeld(engine::MouseButton::Left));
  EXPECT_TRUE(input.Fingers().empty());
  // The pointer is still at its starting place, so the made-up motion to (20, 20) was dropped too.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(0, 0));
}

TEST_F(Pumping, ResizeSetsTheScreenAndLaterEventsUseIt) {
  const engine::PlatformEvents result =
      Pump({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1080, 1920), MouseMotion(0, 0)});
  EXPECT_TRUE(result.resized);
  EXPECT_FALSE(result.quitRequested);
  EXPECT_EQ(engine::Screen::Width(), 1080);
  EXPECT_EQ(engine::Screen::Height(), 1920);
  // Both events came in one batch, so the new height must be in force before the motion is
  // converted: row 0 becomes 1920 - 1 = 1919 and not 959.
  EXPECT_EQ(input.PointerPosition(), glm::vec2(0, 1919));
}

TEST_F(Pumping, QuitAndBackgroundAreReportedToTheApp) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    engine::PlatformEvents expected;
  };
  // The expected flags are in the order quit, resized, paused, resumed. Going to the background
  // sends two events but sets one flag. Leaving and returning within one pump sets both flags, so
  // neither change is lost.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"window closed", {Plain(SDL_QUIT)}, {true, false, false, false}},
      {"system ends the app", {Plain(SDL_APP_TERMINATING)}, {true, false, false, false}},
      {"to the background",
       {Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERBACKGROUND)},
       {false, false, true, false}},
      {"back again", {Plain(SDL_APP_DIDENTERFOREGROUND)}, {false, false, false, true}},
      {"away and back in one pump",
       {Plain(SDL_APP_DIDENTERBACKGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)},
       {false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result covers this pump alone: the row for coming back expects no pause left over from
    // the row before it.
    const engine::PlatformEvents got = Pump(c.events);
    EXPECT_EQ(got.quitRequested, c.expected.quitRequested);
    EXPECT_EQ(got.resized, c.expected.resized);
    EXPECT_EQ(got.paused, c.expected.paused);
    EXPECT_EQ(got.resumed, c.expected.resumed);
  }
}

TEST_F(Pumping, LosingFocusOrGoingAwayLetsGoOfEverything) {
  for (Uint32 away : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_APP_WILLENTERBACKGROUND)}) {
    SCOPED_TRACE(away == SDL_WINDOWEVENT ? "focus lost" : "background");
    // No up events follow for this key and finger, so the releases checked below must come from
    // the pump or the input state.
    Pump({KeyEvent(SDL_KEYDOWN, SDLK_a), Touch(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
    ASSERT_TRUE(input.KeyHeld(Key::A));
    // The focus case needs the window event with its subtype filled in; the background case has no
    // further data.
    Pump({away == SDL_WINDOWEVENT ? WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST) : Plain(away)});
    EXPECT_FALSE(input.KeyHeld(Key::A));
    EXPECT_TRUE(input.KeyReleased(Key::A));
    ASSERT_EQ(input.Fingers().size(), 1u);
    EXPECT_TRUE(input.Fingers()[0].upThisFrame);
    // An empty frame clears the lifted finger from the list. Otherwise the second round would
    // still hold it next to its own finger, and the count of one would fail.
    Pump({});
  }
}

}  // namespace
