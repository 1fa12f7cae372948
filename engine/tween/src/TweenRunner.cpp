/*
 * Moves one world's tweens and sequences on by the frame's delta time, and restarts, completes and
 * kills them. Records live in reused pool slots, found by index and serial. Step hands each
 * outermost record to Drive, which moves it through Goto; sequences recurse into their children
 * from there. Callbacks may call back into the runner, so busy and pending put off requests on the
 * moving tween, and depth_ holds back Sweep, so that no record is freed while a move is running.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/tween/src/TweenRecord.h"

namespace engine {

using detail::kEndless;
using detail::kNoIndex;
using detail::kTimeEpsilon;
using detail::Pending;
using detail::SequenceEntry;
using detail::TweenRecord;

namespace {
// Serials are unique across runners, so that a handle of one world never names a tween of another.
std::uint64_t nextSerial = 1;

// How many runs of a child's change enclosing incremental loops have completed before this loop.
int ChildBase(const TweenRecord& sequence, int base, int loop) {
  // The result tells a child how many runs to add to its own progress. With 3 incremental loops,
  // base 1 and loop 2 give 1 * 3 + 2 = 5. An endless sequence has no loop count to multiply by.
  if (sequence.loopMode != LoopMode::Incremental) return base;
  return sequence.Endless() ? loop : base * sequence.Loops() + loop;
}

// Runs of the change that come before the loop's own eased fraction.
double Runs(const TweenRecord& r, int base, int loop) {
  if (r.loopMode != LoopMode::Incremental) return base;
  return r.Endless() ? loop : static_cast<double>(base) * r.Loops() + loop;
}

// Callbacks are copied before they run: one may replace or drop itself.
void Call(const std::function<void()>& callback) {
  if (!callback) return;
  std::function<void()> copy = callback;
  copy();
}
}  // namespace

TweenRunner::TweenRunner(World& world) : world_(world) {
  hook_ = world_.AddStageHook(FrameStage::Tweens, [this] { Step(world_.GetClock().DeltaTime()); });
}

TweenRunner::~TweenRunner() {
  world_.RemoveStageHook(hook_);
  for (auto& r : pool_) {
    // Waiting routines share this state and test ended, so they can go on although no runner steps
    // their tweens any more.
    for (auto& w : r->waiters) w->ended = true;
  }
}

TweenRunner* TweenRunner::Current() {
  World* world = World::Current();
  return world ? world->FindService<TweenRunner>() : nullptr;
}

// A reused slot carries a new serial, so a handle to its former tween finds nothing. Killed
// records count as gone even before Sweep frees them.
TweenRecord* TweenRunner::Find(std::uint32_t index, std::uint64_t serial) const {
  if (serial == 0 || index >= pool_.size()) return nullptr;
  TweenRecord* r = pool_[index].get();
  return r->serial == serial && !r->killed ? r : nullptr;
}

// Sweep resets freed slots and new ones are default-built, so only serial and index need setting.
// The pool holds pointers, which keeps references to records valid while it grows.
TweenRecord& TweenRunner::NewRecord(std::uint32_t& index) {
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(pool_.size());
    pool_.push_back(std::make_unique<TweenRecord>());
  }
  TweenRecord& r = *pool_[index];
  r.serial = nextSerial++;
  r.index = index;
  order_.push_back(index);
  return r;
}

Tween TweenRunner::Make(std::unique_ptr<detail::TweenValue> value, Object* target, float seconds) {
  std::uint32_t index = 0;
  TweenRecord& r = NewRecord(index);
  r.value = std::move(value);
  r.duration = std::max(0.0, static_cast<double>(seconds));
  if (target) {
    r.target = Ref<Object>(target);
    // Tells a tween made without a target from one whose target was destroyed; the Ref is empty in
    // both cases.
    r.hasTarget = true;
  }
  return Tween(index, r.serial);
}

Sequence TweenRunner::MakeSequence() {
  std::uint32_t index = 0;
  TweenRecord& r = NewRecord(index);
  r.isSequence = true;
  r.ease = Ease::Linear;
  return Sequence(index, r.serial);
}

// ---------------------------------------------------------------------------------------------
// The step.

void TweenRunner::Step(double seconds) {
  ++depth_;
  const std::size_t count = order_.size();  // tweens made during the step wait for the next one
  for (std::size_t i = 0; i < count; ++i) {
    TweenRecord& r = *pool_[order_[i]];
    if (r.killed || r.parent != kNoIndex) continue;
    // Also paused and kept tweens let go of a destroyed target.
    if ((r.hasOwner && !r.owner) || (r.hasTarget && !r.target)) {
      Release(r, false);
      continue;
    }
    if (!r.playing || r.complete) continue;
    r.elapsed += seconds;
    Drive(r, r.elapsed, false);
  }
  --depth_;
  Sweep();
}

// Moves an outermost tween to time t, then settles what its callbacks asked for. driving_ is saved
// and restored because a callback may complete another tween inside this call. The order at the
// end matters: a Restart asked in onComplete clears complete first, so autoKill does not release
// the tween.
void TweenRunner::Drive(TweenRecord& r, double t, bool toEnd) {
  TweenRecord* outer = driving_;
  driving_ = &r;
  r.busy = true;
  ++depth_;
  bool ok = Goto(r, t, 0, toEnd);
  r.busy = false;
  driving_ = outer;
  if (!ok) Release(r, false);
  // Restart and Complete asked from the tween's own callbacks run now that it is not moving.
  while (!r.killed && r.pending != Pending::None) {
    Pending pending = r.pending;
    r.pending = Pending::None;
    if (pending == Pending::Restart) {
      Restart(r);
    } else {
      Complete(r);
    }
  }
  if (!r.killed && r.complete && r.autoKill) Release(r, true);
  --depth_;
}

// Asked after callbacks: once the outermost tween is killed or has a request pending, the rest of
// the move is dropped. driving_ stays that outermost tween while its children are moved.
bool TweenRunner::Halted() const {
  return driving_ && (driving_->killed || driving_->pending != Pending::None);
}

// False means that an owner or target is gone, which ends the whole outermost tween, not just the
// child concerned. A tween still in its delay, or halted, returns true.
bool TweenRunner::Goto(TweenRecord& r, double t, int base, bool toEnd) {
  if (r.hasOwner && !r.owner) return false;
  return r.isSequence ? GotoSequence(r, t, base, toEnd) : GotoValue(r, t, base, toEnd);
}

// Works out loop and fraction straight from t, so a long step jumps over whole loops without
// applying them. With delay 0.5, duration 2 and 3 loops, t = 5.5 gives local 5, loop 2 and
// fraction 0.5.
bool TweenRunner::GotoValue(TweenRecord& r, double t, int base, bool toEnd) {
  if (r.hasTarget && !r.target) return false;
  if (!toEnd && t + kTimeEpsilon < r.delay) return true;
  if (!r.started) {
    r.started = true;
    // Read once and kept over restarts and sequence loops; a second reading would take a value the
    // tween itself has changed as its start.
    if (!r.captured && r.value) r.value->Capture();
    r.captured = true;
    Call(r.onStart);
    if (Halted()) return true;
  }
  const double local = std::max(0.0, t - r.delay);
  const int loops = r.Loops();
  bool done = true;
  int loop = loops - 1;
  double fraction = 1.0;
  if (r.duration <= 0) {
    loop = std::max(0, loops - 1);
  } else if (toEnd) {
    if (r.Endless()) loop = r.loop;
  } else if (r.Endless() || local + kTimeEpsilon < r.duration * loops) {
    done = false;
    double whole = std::floor((local + kTimeEpsilon) / r.duration);
    loop = static_cast<int>(std::min(whole, static_cast<double>(INT_MAX)));
    // The tolerance can push local into the next loop, leaving a tiny negative rest. With duration
    // 1, local 1.9999995 counts as loop 2, and its fraction of -0.0000005 is clamped to 0.
    fraction = std::clamp((local - whole * r.duration) / r.duration, 0.0, 1.0);
  }
  r.loop = loop;
  if (r.value) r.value->Apply(Runs(r, base, loop) + Evaluate(r.ease, static_cast<float>(fraction)));
  Call(r.onUpdate);
  if (Halted()) return true;
  if (done && !r.complete) MarkComplete(r);
  return true;
}

// Unlike a value tween, a sequence plays through each loop it passes, so that the callbacks and
// children in it still run. With duration 2, a step from loop 0 to local time 5 finishes loops 0
// and 1, then moves loop 2 to 1 second.
bool TweenRunner::GotoSequence(TweenRecord& r, double t, int base, bool toEnd) {
  if (!toEnd && t + kTimeEpsilon < r.delay) return true;
  if (!r.started) {
    r.started = true;
    r.loop = 0;
    Call(r.onStart);
    if (Halted()) return true;
  }
  const double local = std::max(0.0, t - r.delay);
  const int loops = r.Loops();
  bool done = true;
  int loop = loops - 1;
  double inner = r.duration;
  if (r.duration <= 0) {
    loop = 0;
    inner = 0;
  } else if (toEnd) {
    if (r.Endless()) loop = r.loop;
  } else if (std::isinf(r.duration)) {
    done = false;
    loop = 0;
    inner = local;
  } else if (r.Endless() || local + kTimeEpsilon < r.duration * loops) {
    done = false;
    double whole = std::floor((local + kTimeEpsilon) / r.duration);
    loop = static_cast<int>(std::min(whole, static_cast<double>(INT_MAX)));
    inner = std::max(0.0, local - whole * r.duration);
  }
  // Finish every loop that this step passes, then start the next one afresh.
  while (r.loop < loop) {
    if (!AdvanceInner(r, r.duration, base, r.loop, false)) return false;
    if (Halted()) return true;
    ++r.loop;
    PutBackEntries(r, ChildBase(r, base, r.loop), r.loopMode == LoopMode::Restart);
  }
  if (!AdvanceInner(r, inner, base, loop, toEnd)) return false;
  if (Halted()) return true;
  Call(r.onUpdate);
  if (Halted()) return true;
  if (done && !r.complete) MarkComplete(r);
  return true;
}

// Moves what is due by inner. Entries are sorted by time, so the first one still ahead ends the
// walk; with toEnd, those not yet due are run and completed too.
bool TweenRunner::AdvanceInner(TweenRecord& r, double inner, int base, int loop, bool toEnd) {
  const int childBase = ChildBase(r, base, loop);
  // The entries do not change once the sequence has started (building it is refused then).
  for (std::size_t e = 0; e < r.entries.size(); ++e) {
    SequenceEntry& entry = r.entries[e];
    if (!toEnd && entry.at > inner + kTimeEpsilon) break;
    if (entry.child == kNoIndex) {
      if (entry.fired) continue;
      entry.fired = true;
      Call(entry.callback);
      if (Halted()) return true;
      continue;
    }
    TweenRecord& child = *pool_[entry.child];
    // A finished child is left alone until it is put back; moving it again would repeat its setter
    // and onUpdate.
    if (child.complete) continue;
    if (!Goto(child, inner - entry.at, childBase, toEnd)) return false;
    if (Halted()) return true;
  }
  return true;
}

// Takes a record back to before its start. The start value is written only if it was captured, as
// a tween that never started has changed nothing. captured stays set, so the next run begins from
// the same value.
void TweenRunner::PutBack(TweenRecord& r, int base) {
  r.started = false;
  r.complete = false;
  r.loop = 0;
  if (r.isSequence) {
    PutBackEntries(r, ChildBase(r, base, 0), true);
  } else if (r.captured && r.value && !(r.hasTarget && !r.target)) {
    r.value->Apply(Runs(r, base, 0));
  }
}

void TweenRunner::PutBackEntries(TweenRecord& r, int childBase, bool apply) {
  // Last to first, so that the earliest tween of a value leaves its own start value.
  for (std::size_t e = r.entries.size(); e-- > 0;) {
    SequenceEntry& entry = r.entries[e];
    entry.fired = false;
    if (entry.child == kNoIndex) continue;
    TweenRecord& child = *pool_[entry.child];
    if (apply) {
      PutBack(child, childBase);
    } else {
      // Incremental loops go on from where the last loop left the values.
      child.started = false;
      child.complete = false;
      child.loop = 0;
      if (child.isSequence) PutBackEntries(child, ChildBase(child, childBase, 0), false);
    }
  }
}

// The flag and the waits come first, so onComplete sees a finished tween and a Complete called
// from it returns at once.
void TweenRunner::MarkComplete(TweenRecord& r) {
  r.complete = true;
  for (auto& w : r.waiters) {
    w->ended = true;
    w->completed = true;
  }
  r.waiters.clear();
  Call(r.onComplete);
}

// ---------------------------------------------------------------------------------------------
// Controls.

void TweenRunner::Restart(TweenRecord& r) {
  if (r.killed) return;
  // The move further up the stack is still using the loop and flags, so the request is left for
  // Drive to carry out.
  if (r.busy) {
    r.pending = Pending::Restart;
    return;
  }
  r.elapsed = 0;
  r.playing = true;
  // Putting values back can call user setters, which may reach KillAll; the raised depth keeps
  // records from being freed meanwhile.
  ++depth_;
  PutBack(r, 0);
  --depth_;
}

void TweenRunner::Complete(TweenRecord& r) {
  if (r.killed || r.complete) return;
  if (r.busy) {
    r.pending = Pending::Complete;
    return;
  }
  if (r.hasTarget && !r.target) {
    Release(r, false);
    return;
  }
  Drive(r, r.elapsed, true);
  if (r.Endless() && r.duration > 0 && !std::isinf(r.duration)) {
    // An endless tween ends at the end of its current loop; keep the playhead there.
    r.elapsed = r.delay + (r.loop + 1) * r.duration;
  } else if (!r.Endless()) {
    r.elapsed = r.Length();
  }
}

// Marks the record as ended and queues its slot. Nothing is freed here, so callers up the stack
// can go on reading it. Children end with their sequence, each reporting its own completion to its
// waits.
void TweenRunner::Release(TweenRecord& r, bool completed) {
  if (r.killed) return;
  r.killed = true;
  for (auto& w : r.waiters) {
    w->ended = true;
    w->completed = completed;
  }
  r.waiters.clear();
  for (SequenceEntry& entry : r.entries) {
    if (entry.child == kNoIndex) continue;
    TweenRecord& child = *pool_[entry.child];
    Release(child, child.complete);
  }
  dead_.push_back(r.index);
}

void TweenRunner::KillAll() {
  for (std::uint32_t index : order_) {
    TweenRecord& r = *pool_[index];
    if (!r.killed && r.parent == kNoIndex) Release(r, false);
  }
  if (depth_ == 0) Sweep();
}

std::size_t TweenRunner::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(order_.begin(), order_.end(), [this](std::uint32_t i) {
    const TweenRecord& r = *pool_[i];
    return !r.killed && r.parent == kNoIndex;
  }));
}

void TweenRunner::Sweep() {
  if (depth_ > 0) return;
  // Must come before the slots are reset below, as a reset clears the killed mark read here.
  // Placed children leave the list too; their sequence still reaches them by index.
  std::erase_if(order_, [this](std::uint32_t i) {
    const TweenRecord& r = *pool_[i];
    return r.killed || r.parent != kNoIndex;
  });
  // Freeing a record drops its callbacks, whose captured state may reach back into the runner.
  ++depth_;
  while (!dead_.empty()) {
    std::vector<std::uint32_t> dead;
    dead.swap(dead_);
    for (std::uint32_t index : dead) {
      // Moved to a local, so the slot is already blank and free when the old callbacks and their
      // captured state are destroyed at the end of the turn.
      TweenRecord old = std::move(*pool_[index]);
      *pool_[index] = TweenRecord{};
      free_.push_back(index);
    }
  }
  --depth_;
}

// ---------------------------------------------------------------------------------------------
// Building sequences.

bool TweenRunner::CanBuild(const TweenRecord& sequence, const char* caller) const {
  // elapsed catches a sequence that has been stepped but is still in its delay, where started is
  // not yet set.
  if (sequence.started || sequence.elapsed > 0) {
    Log::Error(std::string(caller) + "(): the sequence has already started; build it before its first step");
    return false;
  }
  if (sequence.parent != kNoIndex) {
    Log::Error(std::string(caller) + "(): the sequence is placed in another one; build it before placing it");
    return false;
  }
  return true;
}

void TweenRunner::Place(TweenRecord& sequence, std::uint32_t sequenceIndex, const Tween& tween, double at,
                        const char* caller) {
  if (!CanBuild(sequence, caller)) return;
  TweenRecord* child = Find(tween.index_, tween.serial_);
  if (!child) {
    Log::Error(std::string(caller) + "(): the tween is not active");
    return;
  }
  // Longer cycles are stopped by CanBuild: once A is placed in B it has a parent and takes no
  // entries, so B cannot go into A.
  if (child == &sequence) {
    Log::Error(std::string(caller) + "(): a sequence cannot hold itself");
    return;
  }
  if (child->parent != kNoIndex) {
    Log::Error(std::string(caller) + "(): the tween is already placed in a sequence");
    return;
  }
  if (child->started || child->elapsed > 0) {
    Log::Error(std::string(caller) + "(): the tween has already started");
    return;
  }
  if (std::isinf(at)) {
    Log::Error(std::string(caller) + "(): nothing can follow an endless tween");
    return;
  }
  child->parent = sequenceIndex;
  SequenceEntry entry;
  entry.at = at;
  entry.child = tween.index_;
  // Finds the place after equal times, which keeps the order placed: with entries at 0, 1 and 1, a
  // new one at 1 becomes the fourth.
  auto place = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), at,
                                [](double t, const SequenceEntry& e) { return t < e.at; });
  sequence.entries.insert(place, std::move(entry));
  // With duration 3, a child of length 1.5 placed at 2 raises it to 3.5; an endless child makes it
  // infinite.
  sequence.duration = std::max(sequence.duration, at + child->Length());
  sequence.lastStart = at;
}

void TweenRunner::PlaceCallback(TweenRecord& sequence, double at, std::function<void()> callback,
                                const char* caller) {
  if (!CanBuild(sequence, caller)) return;
  if (std::isinf(at)) {
    Log::Error(std::string(caller) + "(): nothing can follow an endless tween");
    return;
  }
  SequenceEntry entry;
  entry.at = at;
  entry.callback = std::move(callback);
  auto place = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), at,
                                [](double t, const SequenceEntry& e) { return t < e.at; });
  sequence.entries.insert(place, std::move(entry));
  // Stretched to the callback's time, so that the sequence does not end before reaching it.
  sequence.duration = std::max(sequence.duration, at);
}

}  // namespace engine
