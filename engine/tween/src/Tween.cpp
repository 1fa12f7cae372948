/*
 * Implements the handle as a checked lookup: a call resolves index and serial through the current
 * world's runner and, when no record is found, returns a neutral value or does nothing. IsPlaying
 * and Elapsed climb the parent links to the outermost record, where the clock and the pause flag
 * are read. The playback controls pass through Controlled, which turns nested tweens away, and the
 * timing setters make the same test themselves. Other settings are written straight into the
 * record.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/src/TweenRecord.h"

namespace engine {

using detail::kNoIndex;
using detail::TweenRecord;

TweenRunner* Tween::Runner() { return TweenRunner::Current(); }

TweenRecord* Tween::Record() const {
  TweenRunner* runner = Runner();
  // A non-null result also proves that Runner() is non-null, which callers rely on when they use
  // it right after.
  return runner ? runner->Find(index_, serial_) : nullptr;
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
  TweenRecord* r = Record();
  // A nested tween can be complete while its sequence goes on, so its own state is tested before
  // the climb replaces r.
  if (!r || r->complete) return false;
  TweenRunner& runner = *Runner();
  while (r->parent != kNoIndex) r = runner.pool_[r->parent].get();
  return r->playing && !r->complete;
}

bool Tween::IsComplete() const {
  TweenRecord* r = Record();
  return r && r->complete;
}

float Tween::Duration(bool includeLoops) const {
  TweenRecord* r = Record();
  if (!r) return 0.0f;
  if (!includeLoops) return static_cast<float>(r->duration);
  // Length() counts the delay, so it is taken off again. Infinity less a finite delay stays
  // infinite.
  double length = r->Length() - r->delay;
  return std::isinf(length) ? std::numeric_limits<float>::infinity() : static_cast<float>(length);
}

float Tween::Elapsed() const {
  TweenRecord* r = Record();
  if (!r) return 0.0f;
  TweenRunner& runner = *Runner();
  while (r->parent != kNoIndex) r = runner.pool_[r->parent].get();
  return static_cast<float>(r->elapsed);
}

namespace {
// The record to control, or null (with a warning) for a tween inside a sequence.
TweenRecord* Controlled(TweenRecord* r, const char* caller) {
  // A null record passes through without a warning, so controls on an ended tween stay silent.
  if (r && r->parent != kNoIndex) {
    Log::Warning(std::string(caller) + "(): the tween is part of a sequence; control the sequence");
    return nullptr;
  }
  return r;
}
}  // namespace

Tween& Tween::Play() {
  // Only the flag changes: a complete tween still reads as not playing until Restart.
  if (TweenRecord* r = Controlled(Record(), "Tween::Play")) r->playing = true;
  return *this;
}

Tween& Tween::Pause() {
  if (TweenRecord* r = Controlled(Record(), "Tween::Pause")) r->playing = false;
  return *this;
}

Tween& Tween::Restart() {
  if (TweenRecord* r = Controlled(Record(), "Tween::Restart")) Runner()->Restart(*r);
  return *this;
}

void Tween::Kill() {
  if (TweenRecord* r = Controlled(Record(), "Tween::Kill")) Runner()->Release(*r, false);
}

void Tween::Complete() {
  if (TweenRecord* r = Controlled(Record(), "Tween::Complete")) Runner()->Complete(*r);
}

Tween& Tween::SetDelay(float seconds) {
  TweenRecord* r = Record();
  if (!r) return *this;
  if (r->parent != kNoIndex) {
    Log::Error("Tween::SetDelay(): the tween is part of a sequence; its timing is fixed");
    return *this;
  }
  r->delay = std::max(0.0, static_cast<double>(seconds));
  return *this;
}

Tween& Tween::SetLoops(int count, LoopMode mode) {
  TweenRecord* r = Record();
  if (!r) return *this;
  if (r->parent != kNoIndex) {
    Log::Error("Tween::SetLoops(): the tween is part of a sequence; its timing is fixed");
    return *this;
  }
  // What is stored is 1 or more, or -1: a count of 0 becomes 1 and -5 becomes -1.
  if (count == 0 || count < -1) {
    Log::Warning("Tween::SetLoops(): " + std::to_string(count) + " loops; taking " +
                 (count == 0 ? "1" : "-1 (endless)"));
    count = count == 0 ? 1 : -1;
  }
  r->loops = count;
  r->loopMode = mode;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  TweenRecord* r = Record();
  if (!r) return *this;
  if (r->isSequence) {
    Log::Warning("Tween::SetEase(): a sequence runs at an even pace; ease its tweens instead");
    return *this;
  }
  r->ease = ease;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenRecord* r = Record()) r->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetOwner(Object& owner) {
  if (TweenRecord* r = Record()) {
    r->owner = Ref<Object>(&owner);
    // Records that an owner was given, so that a weak reference gone empty can be told from one
    // never set.
    r->hasOwner = true;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  // A second call replaces the earlier callback instead of adding to it; OnUpdate and OnStart work
  // alike.
  if (TweenRecord* r = Record()) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* r = Record()) r->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenRecord* r = Record()) r->onStart = std::move(callback);
  return *this;
}

}  // namespace engine
