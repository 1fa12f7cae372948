// The runner's record of one tween or sequence (private to the package).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenWait.h"

namespace engine::detail {

// Times within this of each other count as equal, so that summed frame deltas reach an end on time.
inline constexpr double kTimeEpsilon = 1e-6;
inline constexpr std::uint32_t kNoIndex = std::numeric_limits<std::uint32_t>::max();
inline constexpr double kEndless = std::numeric_limits<double>::infinity();

/// The value a tween changes: read at the start, then set to "start + progress x change", where
/// progress counts whole runs of the change plus the eased fraction of the current one.
class TweenValue {
 public:
  virtual ~TweenValue() = default;
  virtual void Capture() = 0;
  virtual void Apply(double progress) = 0;
};

/// A tween or a callback placed in a sequence.
struct SequenceEntry {
  double at = 0;
  std::uint32_t child = kNoIndex;  // kNoIndex: a callback
  std::function<void()> callback;
  bool fired = false;
};

enum class Pending { None, Restart, Complete };

struct TweenRecord {
  std::uint64_t serial = 0;  // 0: a free slot
  std::uint32_t index = 0;   // its slot
  bool isSequence = false;

  // Settings.
  double delay = 0;
  double duration = 0;  // one loop; for a sequence the end of what is placed
  int loops = 1;        // -1: endless
  LoopMode loopMode = LoopMode::Restart;
  Ease ease = kDefaultEase;
  bool autoKill = true;
  Ref<Object> target, owner;
  bool hasTarget = false, hasOwner = false;
  std::function<void()> onStart, onUpdate, onComplete;

  // State.
  bool playing = true;
  bool started = false;   // the delay has passed in this run
  bool captured = false;  // the start value has been read
  bool complete = false;
  bool killed = false;  // ended: the slot is freed at the next sweep
  bool busy = false;    // being moved (outermost tweens only)
  Pending pending = Pending::None;
  std::uint32_t parent = kNoIndex;
  double elapsed = 0;  // playhead of an outermost tween
  int loop = 0;        // the loop being played
  std::unique_ptr<TweenValue> value;

  // Sequences.
  std::vector<SequenceEntry> entries;  // by time; equal times in the order placed
  double lastStart = 0;

  std::vector<std::shared_ptr<TweenWaitState>> waiters;

  bool Endless() const { return std::isinf(duration) || (loops < 0 && duration > 0); }
  /// Seconds from its start to its end, delay included.
  double Length() const {
    if (duration <= 0) return delay;
    if (Endless()) return kEndless;
    return delay + duration * loops;
  }
  int Loops() const { return duration <= 0 ? 1 : loops; }
};

}  // namespace engine::detail
