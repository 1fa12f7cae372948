// Tweens: a value that moves from where it is to a goal over a time of the game's clock.
//
// A tween changes one value of a target (a scene object's position, scale or rotation, or any value
// reached through a getter and a setter; see Tweens.h) from the value it has when the tween starts
// to a goal, over a duration in seconds of game time (the time scale applies), shaped by an ease
// (out-quad until another is set). A sequence (Sequence.h) is a tween made of other tweens and
// callbacks on one time line. The world's TweenRunner steps every playing tween once per frame, in
// the tween stage (after routines, before OnLateUpdate). The rules:
// - A new tween plays at once; its start value is read when its delay has passed (the first step
//   after it). Change its settings right after making it, before the next step.
// - Loops: a count, 1 by default, -1 for endless. Restart loops go back to the start value each
//   loop; incremental loops go on from where the last loop ended (a move of 1 m looped 3 times
//   moves 3 m). The loops of a tween of no duration count as one.
// - When it completes (the end of its last loop) OnComplete runs once and the tween is disposed,
//   unless SetAutoKill(false): then it stays, complete, until Restart() plays it again or it is
//   killed.
// - Kill() ends a tween where it is, without callbacks. Complete() jumps to its end, running the
//   callbacks still due once (an endless tween ends at the end of its current loop).
// - Handles are weak: once a tween is killed or disposed its handles read as inactive and every
//   call on them does nothing.
// - Targets and owners are weak too: once the target (or the owner given to SetOwner) is destroyed
//   the tween ends quietly at its next step: no callback runs after that, nothing is logged, and a
//   routine waiting for it resumes (and is told it did not complete). Inside a sequence this ends
//   the whole outermost sequence, whose later callbacks most likely speak of that target.
// - A tween put into a sequence belongs to it: its timing (delay, loops) is fixed from then on,
//   and Play, Pause, Restart, Kill and Complete act on the outermost sequence only.
// Callbacks may make, kill, complete or restart tweens, this one included. Main thread only; a
// handle acts on the runner of the current world.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenRunner;

namespace detail {
struct TweenRecord;
}

/// How a tween runs its second and later loops.
enum class LoopMode {
  Restart,      // from the start value again
  Incremental,  // on from where the last loop ended
};

/// A weak handle to a tween or a sequence. Setters return the handle, so that they chain.
class Tween {
 public:
  Tween() = default;

  /// True until the tween is killed or disposed (a completed tween kept with SetAutoKill(false)
  /// stays active).
  bool IsActive() const;
  /// Active, not paused and not complete.
  bool IsPlaying() const;
  /// True once its last loop has ended (and until Restart).
  bool IsComplete() const;
  /// Seconds of one loop, or of every loop; infinity for endless loops, 0 when inactive. Without delay.
  float Duration(bool includeLoops = true) const;
  /// Seconds played since the start, delay included (of the outermost sequence for a nested tween).
  float Elapsed() const;

  /// Goes on playing after Pause.
  Tween& Play();
  /// Holds the tween where it is until Play or Restart.
  Tween& Pause();
  /// Goes back to the start (delay included), puts the start values back, and plays.
  Tween& Restart();
  /// Ends the tween where it is, without callbacks.
  void Kill();
  /// Jumps to the end, runs the callbacks still due once, then disposes (unless auto-kill is off).
  void Complete();

  /// Seconds to wait before the start (negative: 0). Only before the tween is put into a sequence.
  Tween& SetDelay(float seconds);
  /// Number of loops (1 or more, or -1 for endless) and how they repeat. Only before the tween is
  /// put into a sequence.
  Tween& SetLoops(int count, LoopMode mode = LoopMode::Restart);
  /// The shape of the change; sequences run at an even pace and refuse an ease with a warning.
  Tween& SetEase(Ease ease);
  /// Whether the tween is disposed when it completes (on by default).
  Tween& SetAutoKill(bool autoKill);
  /// Ties the tween to an object (a component or a scene object): when it is destroyed the tween
  /// ends quietly.
  Tween& SetOwner(Object& owner);

  /// Runs once when the tween completes (again after each Restart).
  Tween& OnComplete(std::function<void()> callback);
  /// Runs after every step that changed the tween's values.
  Tween& OnUpdate(std::function<void()> callback);
  /// Runs when the delay has passed and the tween first changes its values.
  Tween& OnStart(std::function<void()> callback);

  /// Handles are equal when they name the same tween.
  bool operator==(const Tween& other) const = default;

 protected:
  friend class TweenRunner;
  friend struct TweenWait;
  Tween(std::uint32_t index, std::uint64_t serial) : index_(index), serial_(serial) {}
  detail::TweenRecord* Record() const;
  static TweenRunner* Runner();

  std::uint32_t index_ = 0;
  std::uint64_t serial_ = 0;  // 0: the empty handle
};

}  // namespace engine
