/*
 * Turns raw input events into per-frame state for keys, mouse buttons, axes and fingers. Events
 * wait in queue_ until the world's Input stage calls BeginFrame(), which clears the one-frame
 * flags, polls the sources and then passes the events in order to Apply(). The query methods read
 * the arrays that Apply() fills, so pressed and released hold from one Input stage to the next.
 * Mouse and touch share the fingers_ list: a left press with no touch down adds a finger marked
 * fromMouse.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A name's position here is its index into axisAmount_ and axisSensitivity_, so the order must
// agree with kMouseX, kMouseY and kScrollWheel.
constexpr std::string_view kAxisNames[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel"};

bool ValidButton(int button) { return button >= 0 && button < MouseButton::Count; }

}  // namespace

InputState::InputState(World& world) : world_(world) {
  // The hook holds `this`, so the object must stay at its address until the destructor removes the
  // hook, and the world must outlive it.
  hook_ = world_.AddStageHook(FrameStage::Input, [this] { BeginFrame(); });
}

InputState::~InputState() { world_.RemoveStageHook(hook_); }

// Only queues: no state changes until the next BeginFrame() takes the queue.
void InputState::Push(const InputEvent& event) { queue_.push_back(event); }

int InputState::AddSource(std::function<void()> poll) {
  // Tokens count up and are not handed out again, so an old token cannot remove a newer source.
  const int token = nextSourceToken_++;
  sources_.push_back({token, std::move(poll)});
  return token;
}

void InputState::RemoveSource(int token) {
  std::erase_if(sources_, [token](const Source& s) { return s.token == token; });
}

bool InputState::KeyHeld(Key key) const { return IsValidKey(key) && keys_[static_cast<int>(key)].held; }
// A key that goes down and up within one batch of events reads pressed and released together while
// held is already false.
bool InputState::KeyPressed(Key key) const { return IsValidKey(key) && keys_[static_cast<int>(key)].pressed; }
bool InputState::KeyReleased(Key key) const {
  return IsValidKey(key) && keys_[static_cast<int>(key)].released;
}

bool InputState::MouseButtonHeld(int button) const {
  return ValidButton(button) && mouseButtons_[button].held;
}
bool InputState::MouseButtonPressed(int button) const {
  return ValidButton(button) && mouseButtons_[button].pressed;
}
bool InputState::MouseButtonReleased(int button) const {
  return ValidButton(button) && mouseButtons_[button].released;
}

float InputState::Axis(std::string_view name) const {
  const int axis = FindAxis(name, "Axis");
  // Sensitivity is applied on reading, so a change also scales what this frame has gathered: an
  // amount of 4 at 0.5 reads 2.
  return axis < 0 ? 0.0f : axisAmount_[axis] * axisSensitivity_[axis];
}

void InputState::SetAxisSensitivity(std::string_view name, float sensitivity) {
  const int axis = FindAxis(name, "SetAxisSensitivity");
  if (axis >= 0) axisSensitivity_[axis] = sensitivity;
}

int InputState::FindAxis(std::string_view name, const char* caller) const {
  for (int i = 0; i < kAxisCount; ++i) {
    if (kAxisNames[i] == name) return i;
  }
  // Each unknown name is logged once, whichever caller asks first; a game that asks every frame
  // would otherwise fill the log.
  if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
    unknownAxes_.emplace_back(name);
    Log::Error(std::string("InputState::") + caller + "(): no axis named \"" + std::string(name) +
               "\"; it reads 0");
  }
  return -1;
}

void InputState::BeginFrame() {
  // held stays as it is: it ends only through Release().
  for (ButtonState& b : keys_) b.pressed = b.released = false;
  for (ButtonState& b : mouseButtons_) b.pressed = b.released = false;
  std::fill(std::begin(axisAmount_), std::end(axisAmount_), 0.0f);
  // Lifted fingers stay in the list for the frame of their lift, so that readers can see it, and
  // go here, which frees their index.
  std::erase_if(fingers_, [](const InputFinger& f) { return f.upThisFrame; });
  for (InputFinger& f : fingers_) {
    f.downThisFrame = false;
    f.delta = glm::vec2(0.0f);
  }

  // Copied: a source may add or remove sources while it is asked.
  const std::vector<Source> sources = sources_;
  // Sources are polled before the queue is taken, so what they push is applied in this same frame.
  for (const Source& s : sources) s.poll();

  std::vector<InputEvent> events;
  // After the swap, an event pushed while the loop below runs lands in queue_ and waits for the
  // next frame.
  events.swap(queue_);
  // During a replay the live events are dropped, but the queue has still been emptied, so they do
  // not pile up.
  if (replayFeed_) events = replayFeed_();
  for (const InputEvent& e : events) {
    if (observer_) observer_(e);
    Apply(e);
  }
}

void InputState::Press(ButtonState& b) {
  if (b.held) return;  // a repeat of a held key or button is no new press
  b.held = true;
  b.pressed = true;
}

void InputState::Release(ButtonState& b) {
  // An up without a down is ignored, so a late up after FocusLost() does not report a second
  // release.
  if (!b.held) return;
  b.held = false;
  b.released = true;
}

void InputState::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::KeyDown:
      if (IsValidKey(e.key) && e.key != Key::None) Press(keys_[static_cast<int>(e.key)]);
      break;
    case InputEventKind::KeyUp:
      if (IsValidKey(e.key) && e.key != Key::None) Release(keys_[static_cast<int>(e.key)]);
      break;
    case InputEventKind::MouseMove:
      MoveMouse(e.position);
      break;
    case InputEventKind::MouseDown: {
      // Moving first means that a finger started below begins with no delta.
      MoveMouse(e.position);
      if (!ValidButton(e.button)) break;
      ButtonState& b = mouseButtons_[e.button];
      // Read before Press() sets held, so that a repeated down starts no second finger.
      const bool wasHeld = b.held;
      Press(b);
      if (!wasHeld && e.button == MouseButton::Left && !AnyTouchDown() &&
          !ActiveFinger(kMouseFingerId, true)) {
        InputFinger f;
        f.id = kMouseFingerId;
        f.index = LowestFreeIndex();
        f.position = f.startPosition = e.position;
        f.downThisFrame = true;
        f.fromMouse = true;
        fingers_.push_back(f);
      }
      break;
    }
    case InputEventKind::MouseUp:
      MoveMouse(e.position);
      if (!ValidButton(e.button)) break;
      Release(mouseButtons_[e.button]);
      if (e.button == MouseButton::Left) {
        if (InputFinger* f = ActiveFinger(kMouseFingerId, true)) f->upThisFrame = true;
      }
      break;
    case InputEventKind::Wheel:
      // Adds up, because one frame may bring several wheel events: 1 and 2 give 3.
      axisAmount_[kScrollWheel] += e.wheel;
      break;
    case InputEventKind::FingerDown: {
      pointer_ = e.position;
      if (InputFinger* f = ActiveFinger(e.fingerId, false)) {
        // A second down without an up (a device that lost the up): the finger is still the same one.
        f->delta += e.position - f->position;
        f->position = e.position;
        break;
      }
      InputFinger f;
      f.id = e.fingerId;
      f.index = LowestFreeIndex();
      f.position = f.startPosition = e.position;
      f.downThisFrame = true;
      fingers_.push_back(f);
      break;
    }
    case InputEventKind::FingerMove:
    case InputEventKind::FingerUp:
    case InputEventKind::FingerCancel:
      pointer_ = e.position;
      // A move or lift for an id that is not down changes only pointer_. A cancel counts as a lift
      // too, with cancelled set besides.
      if (InputFinger* f = ActiveFinger(e.fingerId, false)) {
        f->delta += e.position - f->position;
        f->position = e.position;
        if (e.kind != InputEventKind::FingerMove) f->upThisFrame = true;
        if (e.kind == InputEventKind::FingerCancel) f->cancelled = true;
      }
      break;
    case InputEventKind::FocusLost:
      FocusLost();
      break;
  }
}

void InputState::MoveMouse(glm::vec2 position) {
  // The first mouse event has no earlier position to compare with, so it counts as no movement:
  // first (100, 50), then (110, 50) gives 0, then 10 on x.
  const glm::vec2 moved = mouseSeen_ ? position - mouse_ : glm::vec2(0.0f);
  mouse_ = position;
  mouseSeen_ = true;
  pointer_ = position;
  axisAmount_[kMouseX] += moved.x;
  axisAmount_[kMouseY] += moved.y;
  if (InputFinger* f = ActiveFinger(kMouseFingerId, true)) {
    f->delta += moved;
    f->position = position;
  }
}

void InputState::FocusLost() {
  for (ButtonState& b : keys_) Release(b);
  for (ButtonState& b : mouseButtons_) Release(b);
  for (InputFinger& f : fingers_) {
    if (f.upThisFrame) continue;  // already lifted for real this frame
    f.upThisFrame = true;
    f.cancelled = true;
  }
}

// Skips lifted fingers, so an id that comes down again in the frame of its lift starts a new
// finger. For the mouse the id is not compared. The pointer holds only until fingers_ next
// changes.
InputFinger* InputState::ActiveFinger(std::int64_t id, bool fromMouse) {
  for (InputFinger& f : fingers_) {
    if (!f.upThisFrame && f.fromMouse == fromMouse && (fromMouse || f.id == id)) return &f;
  }
  return nullptr;
}

bool InputState::AnyTouchDown() const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [](const InputFinger& f) { return !f.fromMouse && !f.upThisFrame; });
}

int InputState::LowestFreeIndex() const {
  // Fingers that went up this frame keep their index until they are gone, so that no two fingers of
  // one frame share an index.
  int index = 0;
  // With indices 0 and 2 in use the next finger gets 1.
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [index](const InputFinger& f) { return f.index == index; }))
    ++index;
  return index;
}

}  // namespace engine
