// Timed routines: C++20 coroutines that a component starts and owns.
//
//   engine::Routine Blink(float seconds) {
//     SetColour(red);
//     co_await engine::WaitSeconds(seconds);
//     SetColour(white);
//   }
//   ... StartRoutine(Blink(0.2f));
//
// A routine runs at once up to its first wait. After that the world resumes it at one point in the
// frame (after OnUpdate), in the order routines were started, once what it waits for has come:
// WaitSeconds (game time: the first frame whose time is at or after the start time plus the
// seconds), NextFrame, WaitUntil (a condition checked each frame), a RoutineHandle (another routine
// has ended), or any Awaitable that packages build on WaitUntil (tweens, loads). A routine ends when
// its body returns, when it is stopped, when its component is destroyed or when its object is
// deactivated; an ended routine is destroyed, never resumed. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Coroutine.h"

namespace engine {

class World;
class Component;
class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame, Condition };
  Kind kind = Kind::None;
  double until = 0;            // Seconds: the game time to reach
  std::uint64_t afterFrame = 0;  // NextFrame, Condition: the frame it was asked in
  std::function<bool()> condition;
};

/// The coroutine type of a routine: a function returning Routine may co_await the waits below.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine over (to the scheduler); this Routine is empty afterwards.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

/// A started routine, as its owner sees it. Reads as not running once it has ended, or once its
/// world is gone. It asks the world that runs the routine, whichever world is current; ids are
/// unique in the process, so a handle never names a routine of another world.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  std::uint64_t Id() const { return id_; }
  explicit operator bool() const { return IsRunning(); }

 private:
  friend class RoutineScheduler;
  RoutineHandle(std::weak_ptr<const RoutineScheduler> scheduler, std::uint64_t id)
      : scheduler_(std::move(scheduler)), id_(id) {}

  std::weak_ptr<const RoutineScheduler> scheduler_;  // the scheduler of the routine's world
  std::uint64_t id_ = 0;
};

namespace detail {
/// Base of the waits: records in the routine's promise what it waits for.
template <class Derived>
struct WaitAwaitable {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { static_cast<Derived*>(this)->Fill(h.promise().wait); }
  void await_resume() const noexcept {}
};
double GameTimeNow();
std::uint64_t FrameNow();
}  // namespace detail

/// Waits `seconds` of game time (scaled by the time scale).
struct WaitSeconds : detail::WaitAwaitable<WaitSeconds> {
  explicit WaitSeconds(double s) : seconds(s) {}
  void Fill(RoutineWait& w) const {
    w.kind = RoutineWait::Kind::Seconds;
    w.until = detail::GameTimeNow() + seconds;
  }
  double seconds;
};

/// Waits until the routine stage of the next frame.
struct NextFrame : detail::WaitAwaitable<NextFrame> {
  void Fill(RoutineWait& w) const {
    w.kind = RoutineWait::Kind::NextFrame;
    w.afterFrame = detail::FrameNow();
  }
};

/// Waits until the condition holds (checked once per frame, first in the next frame).
struct WaitUntil : detail::WaitAwaitable<WaitUntil> {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  void Fill(RoutineWait& w) {
    w.kind = RoutineWait::Kind::Condition;
    w.afterFrame = detail::FrameNow();
    w.condition = std::move(condition);
  }
  std::function<bool()> condition;
};

/// Awaiting a RoutineHandle waits until that routine has ended.
inline WaitUntil operator co_await(RoutineHandle handle) {
  return WaitUntil([handle] { return !handle.IsRunning(); });
}

}  // namespace engine
