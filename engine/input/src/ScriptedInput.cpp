/*
 * Plays input events into InputState on a timetable of frames. The helper methods all go through
 * At(), which keeps timeline_ sorted by frame. InputState polls Deliver() in its Input stage; that
 * pushes the events now due, which InputState applies in the same stage, and moves frame_ on by
 * one.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

ScriptedInput::ScriptedInput(World& world) : input_(world.Service<InputState>()) {
  source_ = input_.AddSource([this] { Deliver(); });
}

ScriptedInput::~ScriptedInput() { input_.RemoveSource(source_); }

void ScriptedInput::At(int frameOffset, const InputEvent& event) {
  if (frameOffset < 0) {
    Log::Error("ScriptedInput::At(): negative frame offset " + std::to_string(frameOffset) +
               "; event dropped");
    return;
  }
  // frame_ is the frame of the next Deliver(): with frame_ at 5, an offset of 2 goes out on the
  // third call from now.
  const std::uint64_t frame = frame_ + static_cast<std::uint64_t>(frameOffset);
  // Inserts behind events of the same frame, so those go out in the order of the calls.
  auto later = std::upper_bound(timeline_.begin(), timeline_.end(), frame,
                                [](std::uint64_t f, const Timed& t) { return f < t.frame; });
  timeline_.insert(later, {frame, event});
}

std::int64_t ScriptedInput::Tap(glm::vec2 position, int holdFrames) {
  const std::int64_t id = nextTapId_++;
  At(0, InputEvent::FingerDown(id, position));
  // A hold of 0, or a negative one taken as 0, puts down and up in one frame, the down first.
  At(std::max(holdFrames, 0), InputEvent::FingerUp(id, position));
  return id;
}

void ScriptedInput::Press(Key key) { At(0, InputEvent::KeyDown(key)); }
void ScriptedInput::Release(Key key) { At(0, InputEvent::KeyUp(key)); }
void ScriptedInput::FingerDown(std::int64_t id, glm::vec2 position) {
  At(0, InputEvent::FingerDown(id, position));
}
void ScriptedInput::FingerMove(std::int64_t id, glm::vec2 position) {
  At(0, InputEvent::FingerMove(id, position));
}
void ScriptedInput::FingerUp(std::int64_t id, glm::vec2 position) {
  At(0, InputEvent::FingerUp(id, position));
}
void ScriptedInput::MouseMove(glm::vec2 position) { At(0, InputEvent::MouseMove(position)); }
void ScriptedInput::MouseDown(glm::vec2 position, int button) {
  At(0, InputEvent::MouseDown(button, position));
}
void ScriptedInput::MouseUp(glm::vec2 position, int button) { At(0, InputEvent::MouseUp(button, position)); }

void ScriptedInput::Deliver() {
  // The list is sorted, so the first later event ends the due ones.
  auto due =
      std::find_if(timeline_.begin(), timeline_.end(), [this](const Timed& t) { return t.frame > frame_; });
  for (auto it = timeline_.begin(); it != due; ++it) input_.Push(it->event);
  timeline_.erase(timeline_.begin(), due);
  ++frame_;
}

}  // namespace engine
