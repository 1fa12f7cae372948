// The state of the player's keys, mouse buttons, pointer, axes and fingers for the current frame.
//
// One InputState per world (world.Service<InputState>()). Sources push events at any time; the
// state applies them in the order pushed at the world's Input stage of the next frame, right after
// clearing the flags of the frame before. So a key pressed and let go between two frames reads
// pressed and released in the frame that applies both, and not held; each "this frame" flag is true
// for exactly one frame. Polled sources (the scripted input) are asked for their events at the same
// point, after the clearing; what they push is applied after the events queued before the frame.
// Events pushed later in a frame wait for the next one.
//
// Axes are per-frame amounts: "Mouse X" and "Mouse Y" are the mouse's movement this frame in pixels
// times a sensitivity (0.1 by default), "Mouse ScrollWheel" is the wheel steps this frame times a
// sensitivity (0.1). An axis reads 0 in a frame without movement. An unknown axis name logs one
// error per name and reads 0. Fingers are described in InputFinger.h. Focus lost releases every
// key, button and finger (each reads released, or up, in that frame). Positions are pixels, origin
// bottom-left.
//
// Recording and replay: an observer sees every event as it is applied, in order (a recorder keeps
// them by frame). A replay feed takes the place of every source: while it is set, the events that
// are pushed or polled are dropped (the sources still run, so they stay in step) and the events
// the feed hands out are applied instead. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputFinger.h"
#include "engine/input/Key.h"

namespace engine {

class InputState : public WorldService {
 public:
  /// Joins the world's Input stage; leaves it when destroyed.
  explicit InputState(World& world);
  ~InputState() override;
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  /// Queues an event for the next frame's Input stage.
  void Push(const InputEvent& event);
  /// Adds a source asked for its events at every Input stage, after the per-frame flags are cleared
  /// and before the queue is applied; returns a token for RemoveSource.
  int AddSource(std::function<void()> poll);
  void RemoveSource(int token);
  /// Hands every event to `observer` as it is applied; an empty function removes it.
  void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }
  /// Applies, at each Input stage, the events `feed` gives in place of those pushed and polled
  /// (which are dropped); an empty function ends the replay.
  void SetReplayFeed(std::function<std::vector<InputEvent>()> feed) { replayFeed_ = std::move(feed); }

  /// True while the key is down.
  bool KeyHeld(Key key) const;
  /// True in the frame the key went down.
  bool KeyPressed(Key key) const;
  /// True in the frame the key went up.
  bool KeyReleased(Key key) const;

  /// True while the mouse button (0 left, 1 right, 2 middle) is down; false for unknown buttons.
  bool MouseButtonHeld(int button) const;
  /// True in the frame the mouse button went down.
  bool MouseButtonPressed(int button) const;
  /// True in the frame the mouse button went up.
  bool MouseButtonReleased(int button) const;

  /// Where the mouse or a finger was last seen, in pixels (origin bottom-left; (0, 0) before any).
  glm::vec2 PointerPosition() const { return pointer_; }
  /// This frame's amount of a named axis ("Mouse X", "Mouse Y", "Mouse ScrollWheel"); 0 for others.
  float Axis(std::string_view name) const;
  /// Sets the factor an axis's raw amount is multiplied by (pixels or wheel steps; 0.1 by default).
  void SetAxisSensitivity(std::string_view name, float sensitivity);

  /// The fingers of this frame, in the order they went down. Valid until the next Input stage.
  const std::vector<InputFinger>& Fingers() const { return fingers_; }

 private:
  struct ButtonState {
    bool held = false;
    bool pressed = false;
    bool released = false;
  };
  struct Source {
    int token;
    std::function<void()> poll;
  };
  enum AxisId { kMouseX, kMouseY, kScrollWheel, kAxisCount };

  void BeginFrame();
  void Apply(const InputEvent& event);
  void MoveMouse(glm::vec2 position);
  void FocusLost();
  InputFinger* ActiveFinger(std::int64_t id, bool fromMouse);
  bool AnyTouchDown() const;
  int LowestFreeIndex() const;
  int FindAxis(std::string_view name, const char* caller) const;

  static void Press(ButtonState& b);
  static void Release(ButtonState& b);

  World& world_;
  int hook_ = 0;
  std::vector<InputEvent> queue_;
  std::vector<Source> sources_;
  int nextSourceToken_ = 1;

  std::array<ButtonState, kKeyCount> keys_{};
  std::array<ButtonState, MouseButton::Count> mouseButtons_{};
  glm::vec2 pointer_{0.0f};
  glm::vec2 mouse_{0.0f};
  bool mouseSeen_ = false;  // the first mouse position is where the mouse is, not a movement
  float axisAmount_[kAxisCount] = {};
  float axisSensitivity_[kAxisCount] = {0.1f, 0.1f, 0.1f};
  mutable std::vector<std::string> unknownAxes_;  // named once in the log each
  std::vector<InputFinger> fingers_;
  std::function<void(const InputEvent&)> observer_;
  std::function<std::vector<InputEvent>()> replayFeed_;
};

}  // namespace engine
