#include "engine/touch/Touch.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScreenUi.h"
#include "engine/input/InputState.h"
#include "engine/touch/FingerSelector.h"
#include "engine/touch/FingerTap.h"
#include "engine/touch/SelectableByFinger.h"

namespace engine {
namespace {

// Game time is a sum of frame deltas, so a press of exactly tapTime may read a hair longer.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

Touch::Touch(World& world)
    : world_(world),
      input_(world.Service<InputState>()),
      screenUi_(world.Service<ScreenUi>()),
      defaults_(std::make_shared<TouchSettings>()),
      settings_(defaults_) {
  hook_ = world_.AddStageHook(FrameStage::Touch, [this] { RunInputStage(); });
}

Touch::~Touch() { world_.RemoveStageHook(hook_); }

Touch* Touch::Current() {
  World* world = World::Current();
  if (!world) {
    Log::Error("Touch::Current(): no current world");
    return nullptr;
  }
  return &world->Service<Touch>();
}

const Finger* Touch::FindFinger(std::uint64_t serial) const {
  for (const Finger& f : fingers_) {
    if (f.serial == serial) return &f;
  }
  return nullptr;
}

void Touch::SetSettings(std::shared_ptr<const TouchSettings> settings) {
  settings_ = settings ? std::move(settings) : defaults_;
}

bool Touch::Select(const Finger& finger, SelectableByFinger& selectable) {
  const Finger* listed = FindFinger(finger.serial);
  if (!listed) {
    Log::Error("Touch::Select(): finger " + std::to_string(finger.index) + " is not listed this frame");
    return false;
  }
  if (listed->onUi || listed->cancelled || SelectionOf(listed->serial) || selectable.IsSelected())
    return false;
  if (!selectable.IsActiveAndEnabled() || IsLeaving(selectable)) return false;

  selections_.push_back({listed->serial, listed->index, Ref<SelectableByFinger>(&selectable)});
  selectable.serial_ = listed->serial;
  // A copy: the record must not change under the listeners, whatever they do to the service.
  const Finger record = *listed;
  selectable.onSelectedWithFinger.Invoke(record);
  return true;
}

bool Touch::MayStillTap(const Finger& finger) const {
  if (finger.wentUp || finger.cancelled) return finger.isTap;
  return finger.age <= settings_->tapTime + static_cast<float>(kTimeTolerance) &&
         finger.travel <= settings_->tapMovement;
}

SelectableByFinger* Touch::SelectionOf(std::uint64_t serial) const {
  for (const Selection& s : selections_) {
    if (s.serial == serial) return s.selectable.Get();
  }
  return nullptr;
}

void Touch::RunInputStage() {
  ReadFingers();
  // Copies throughout: listeners may enable, disable or destroy components of the touch package.
  const std::vector<Finger> fingers = fingers_;

  // A listener may cancel the touches midway: each finger is looked up again before its turn.
  for (const Finger& finger : fingers) {
    if (!finger.wentDown || finger.onUi || !IsLive(finger.serial)) continue;
    const std::vector<Ref<FingerSelector>> selectors = selectors_;
    for (const Ref<FingerSelector>& ref : selectors) {
      FingerSelector* selector = ref.Get();
      if (!selector || !selector->IsActiveAndEnabled() || IsLeaving(*selector)) continue;
      if (selector->TrySelect(finger, *this)) break;
    }
  }

  for (const Finger& finger : fingers) {
    if (!finger.isTap || finger.onUi) continue;
    const std::vector<Ref<FingerTap>> taps = taps_;
    for (const Ref<FingerTap>& ref : taps) {
      if (!IsLive(finger.serial)) break;
      FingerTap* tap = ref.Get();
      if (!tap || !tap->IsActiveAndEnabled() || IsLeaving(*tap)) continue;
      if (tap->Accepts(finger, *this)) tap->onFingerTap.Invoke(finger);
    }
  }

  EndSelections();
}

void Touch::ReadFingers() {
  const double now = world_.GetClock().GameTime();
  const std::uint64_t frame = world_.GetClock().FrameCount();
  const TouchSettings& settings = *settings_;
  std::vector<Finger> fingers;
  std::vector<Tracked> tracked;
  for (const InputFinger& in : input_.Fingers()) {
    // A listed finger keeps its index for its whole touch, and no two listed fingers share one.
    auto known =
        std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) { return t.index == in.index; });
    // A finger is the UI's when it goes down on it, and stays so however it moves.
    Tracked t = (!in.downThisFrame && known != tracked_.end())
                    ? *known
                    : Tracked{in.index, nextSerial_++, now, 0.0f, screenUi_.IsUiAt(in.position), false};
    // A touch cancelled before it was read: the same finger, unless it went down in a later frame.
    t.cancelled = t.cancelled || std::any_of(unread_.begin(), unread_.end(), [&](const Unread& u) {
                    return u.index == in.index && (!in.downThisFrame || u.frame == frame);
                  });
    t.farthest = std::max(t.farthest, glm::distance(in.position, in.startPosition));

    Finger f;
    f.index = in.index;
    f.id = in.id;
    f.serial = t.serial;
    f.fromMouse = in.fromMouse;
    f.position = in.position;
    f.startPosition = in.startPosition;
    f.delta = in.delta;
    f.age = static_cast<float>(now - t.downTime);
    f.travel = t.farthest;
    f.wentDown = in.downThisFrame;
    f.wentUp = in.upThisFrame;
    f.onUi = t.onUi;
    // A finger let go by a focus loss did not leave the screen there: its touch was cut off.
    f.cancelled = t.cancelled || in.cancelled;
    f.isTap = in.upThisFrame && !f.cancelled && now - t.downTime <= settings.tapTime + kTimeTolerance &&
              t.farthest <= settings.tapMovement;
    fingers.push_back(f);
    tracked.push_back(t);
  }
  fingers_ = std::move(fingers);
  tracked_ = std::move(tracked);
  readFrame_ = frame;
  unread_.clear();
}

bool Touch::IsLive(std::uint64_t serial) const {
  const Finger* finger = FindFinger(serial);
  return finger && !finger->cancelled;
}

void Touch::CancelTouches() {
  for (Tracked& t : tracked_) t.cancelled = true;
  for (Finger& f : fingers_) {
    f.cancelled = true;
    f.isTap = false;
  }
  // Before this frame's Touch stage the input state already holds fingers that the list above has
  // not caught up with yet (one that went down this frame): they are cancelled as they are read.
  const std::uint64_t frame = world_.GetClock().FrameCount();
  if (readFrame_ != frame) {
    for (const InputFinger& in : input_.Fingers()) unread_.push_back({in.index, frame});
  }
  std::vector<Selection> ended;
  ended.swap(selections_);
  for (const Selection& s : ended) TellDeselected(s, true);
}

void Touch::OnAppPause(bool paused) {
  if (paused) CancelTouches();
}

void Touch::EndSelections() {
  std::vector<std::pair<Selection, bool>> ended;  // with whether its touch was cancelled
  std::erase_if(selections_, [&](const Selection& s) {
    const Finger* finger = FindFinger(s.serial);
    if (finger && !finger->wentUp) return false;
    ended.emplace_back(s, finger && finger->cancelled);
    return true;
  });
  for (const auto& [selection, cancelled] : ended) TellDeselected(selection, cancelled);
}

void Touch::TellDeselected(const Selection& ended, bool cancelled) {
  SelectableByFinger* selectable = ended.selectable.Get();
  if (!selectable || selectable->serial_ != ended.serial) return;
  selectable->serial_ = 0;
  if (IsLeaving(*selectable)) return;
  selectable->onDeselected.Invoke(FingerSelection{ended.selectable, ended.fingerIndex, cancelled});
}

void Touch::Release(SelectableByFinger& selectable) {
  std::erase_if(selections_, [&](const Selection& s) { return s.selectable.Get() == &selectable; });
  selectable.serial_ = 0;
}

bool Touch::IsLeaving(const Component& component) {
  if (component.IsDestroyQueued()) return true;
  for (const SceneObject* o = &component.Owner(); o != nullptr; o = o->Parent()) {
    if (o->IsDestroyQueued()) return true;
  }
  return false;
}

}  // namespace engine
