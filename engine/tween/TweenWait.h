// Waiting for a tween in a routine.
//
//   engine::Routine Merge(engine::Sequence approach) {
//     bool arrived = co_await engine::WaitForTween(approach);  // or: co_await approach;
//     if (!arrived) co_return;   // killed, or its target was destroyed
//     ...
//   }
//
// The routine resumes in the world's routine step of the frame after the one whose tween step
// completed the tween (or sequence), so its OnComplete has run. It resumes as well when the tween is killed, disposed without
// completing, or ends because its target or owner was destroyed; the co_await then gives false.
// Awaiting an empty or inactive handle resumes at once with false; awaiting a completed tween that
// is kept (auto-kill off) resumes at once with true. An endless tween is waited for until it is
// killed or completed. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
/// What a waiting routine learns from the tween.
struct TweenWaitState {
  bool ended = false;
  bool completed = false;
};
}  // namespace detail

/// The awaitable of a tween: `co_await` gives true when the tween completed, false otherwise.
struct TweenWait : detail::WaitAwaitable<TweenWait> {
  explicit TweenWait(const Tween& tween);
  bool await_ready() const noexcept { return !state; }
  void Fill(RoutineWait& wait) const;
  bool await_resume() const noexcept { return state ? state->completed : readyResult; }

  std::shared_ptr<detail::TweenWaitState> state;  // null: nothing to wait for
  bool readyResult = false;
};

/// Waits until the tween completes or ends otherwise (see above).
inline TweenWait WaitForTween(const Tween& tween) { return TweenWait(tween); }
/// `co_await tween` is WaitForTween(tween).
inline TweenWait operator co_await(const Tween& tween) { return TweenWait(tween); }

}  // namespace engine
