// A scripted source of input for tests and the autoplay: events on a timeline of frames, fed to
// the world's InputState through the same path as the platform's events.
//
// One per world (world.Service<ScriptedInput>()). Frame offsets count from the next frame: an
// event at offset 0 is applied in the next frame's Input stage, at offset 2 two frames after that.
// Events due in the same frame are applied in the order they were scheduled, after the events that
// were pushed straight to the InputState before that frame began. The helpers
// schedule at offset 0, except Tap, which lifts its finger some frames after putting it down.
// Positions are pixels, origin bottom-left. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"

namespace engine {

class ScriptedInput : public WorldService {
 public:
  /// Joins the world's InputState as a source (making the state first, so that it outlives this).
  explicit ScriptedInput(World& world);
  ~ScriptedInput() override;
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  /// Schedules an event `frameOffset` frames after the next frame (0: the next frame). A negative
  /// offset is an error and the event is dropped.
  void At(int frameOffset, const InputEvent& event);

  /// A touch tap at a position: down in the next frame, up `holdFrames` frames later (0: in the
  /// same frame), with a finger id of its own. Returns that id.
  std::int64_t Tap(glm::vec2 position, int holdFrames = 1);
  /// A key goes down in the next frame.
  void Press(Key key);
  /// A key goes up in the next frame.
  void Release(Key key);
  /// A touch finger goes down, moves or goes up in the next frame.
  void FingerDown(std::int64_t id, glm::vec2 position);
  void FingerMove(std::int64_t id, glm::vec2 position);
  void FingerUp(std::int64_t id, glm::vec2 position);
  /// The mouse moves, or a button goes down or up, in the next frame.
  void MouseMove(glm::vec2 position);
  void MouseDown(glm::vec2 position, int button = MouseButton::Left);
  void MouseUp(glm::vec2 position, int button = MouseButton::Left);

  /// The number of scheduled events not yet delivered.
  std::size_t Pending() const { return timeline_.size(); }
  /// Drops every scheduled event.
  void Clear() { timeline_.clear(); }

 private:
  struct Timed {
    std::uint64_t frame;
    InputEvent event;
  };
  void Deliver();

  InputState& input_;
  int source_ = 0;
  std::uint64_t frame_ = 0;             // Input stages seen so far
  std::vector<Timed> timeline_;         // by frame; same-frame events in scheduling order
  std::int64_t nextTapId_ = 1'000'000;  // far from device finger ids
};

}  // namespace engine
