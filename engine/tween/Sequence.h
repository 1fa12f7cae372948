// Sequences: tweens and callbacks placed on one time line, played as one tween.
//
// A sequence is built right after it is made, before it first steps: Append places a tween at the
// current end, Join at the start of the tween placed last (so that both run together), Insert at a
// given time; callbacks and intervals are placed the same way, and PrependInterval pushes
// everything later. The sequence lasts until its last tween or callback; a nested endless tween
// makes it endless. A sequence may hold sequences. Once placed, a tween belongs to the sequence
// (see Tween.h); it cannot be placed twice, nor after it or the sequence has started. Callbacks at
// one time run in the order they were placed, and each runs once per loop of the sequence (also
// when one step passes several of them). Loops, delay, pause, restart, kill and complete work as
// for any tween; Restart loops put the start values back, Incremental loops let every tween go on
// from where the last loop ended. Main thread only.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Places a tween at the end of what is placed so far.
  Sequence& Append(Tween tween);
  /// Places a tween at the start of the one placed last, so that they run together.
  Sequence& Join(Tween tween);
  /// Places a tween at a time in seconds from the sequence's start (after its delay).
  Sequence& Insert(float atSeconds, Tween tween);
  /// Places a callback at the end of what is placed so far.
  Sequence& AppendCallback(std::function<void()> callback);
  /// Places a callback at a time in seconds from the sequence's start.
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
  /// Adds seconds of nothing at the end.
  Sequence& AppendInterval(float seconds);
  /// Adds seconds of nothing at the start: everything placed so far moves later.
  Sequence& PrependInterval(float seconds);

 private:
  friend class TweenRunner;
  using Tween::Tween;
};

}  // namespace engine
