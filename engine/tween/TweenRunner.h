// The world's tween runner: the tweens of one world and their step in the frame.
//
// Made on first use by world.Service<TweenRunner>() (the makers in Tweens.h do that for the current
// world); it joins the frame's tween stage and steps every playing tween by the frame's game
// delta time, in the order the tweens were made; a tween made during the step first moves in the
// next frame. The runner resumes no routine: a routine waiting for a tween (TweenWait.h) resumes
// in the world's routine step like every other routine. Tweens die with the runner, after every
// object of the world. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

namespace detail {
struct TweenRecord;
class TweenValue;
struct TweenWaitState;
}  // namespace detail

class TweenRunner : public WorldService {
 public:
  explicit TweenRunner(World& world);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  /// The current world's runner, or null when there is none yet (or no world).
  static TweenRunner* Current();

  /// Makes a playing tween of a value (the makers in Tweens.h call this). A null target means none.
  Tween Make(std::unique_ptr<detail::TweenValue> value, Object* target, float seconds);
  /// Makes an empty sequence.
  Sequence MakeSequence();

  /// Advances every playing tween by `seconds` of game time; the animation stage calls it.
  void Step(double seconds);
  /// Kills every tween, without callbacks.
  void KillAll();
  /// Tweens and sequences alive, not counting the tweens inside sequences.
  std::size_t ActiveCount() const;

 private:
  friend class Tween;
  friend class Sequence;
  friend struct TweenWait;

  detail::TweenRecord* Find(std::uint32_t index, std::uint64_t serial) const;
  detail::TweenRecord& NewRecord(std::uint32_t& index);

  // Moves a tween to `t` seconds after its start (delay included). `base` counts the runs of it
  // that enclosing incremental loops have completed; `toEnd` ends it there. False: a target is gone.
  bool Goto(detail::TweenRecord& r, double t, int base, bool toEnd);
  bool GotoValue(detail::TweenRecord& r, double t, int base, bool toEnd);
  bool GotoSequence(detail::TweenRecord& r, double t, int base, bool toEnd);
  bool AdvanceInner(detail::TweenRecord& r, double inner, int base, int loop, bool toEnd);
  void PutBack(detail::TweenRecord& r, int base);
  void PutBackEntries(detail::TweenRecord& r, int childBase, bool apply);
  void MarkComplete(detail::TweenRecord& r);
  bool Halted() const;

  // Controls on an outermost tween.
  void Drive(detail::TweenRecord& r, double t, bool toEnd);
  void Restart(detail::TweenRecord& r);
  void Complete(detail::TweenRecord& r);
  void Release(detail::TweenRecord& r, bool completed);
  void Place(detail::TweenRecord& sequence, std::uint32_t sequenceIndex, const Tween& tween, double at,
             const char* caller);
  void PlaceCallback(detail::TweenRecord& sequence, double at, std::function<void()> callback,
                     const char* caller);
  bool CanBuild(const detail::TweenRecord& sequence, const char* caller) const;
  void Sweep();

  World& world_;
  int hook_ = 0;
  std::vector<std::unique_ptr<detail::TweenRecord>> pool_;  // records never move; slots are reused
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> order_;        // outermost tweens in the order they were made
  detail::TweenRecord* driving_ = nullptr;  // the outermost tween being moved
  int depth_ = 0;                           // > 0 while tweens are being moved: slots are freed afterwards
  std::vector<std::uint32_t> dead_;         // ended records whose slots the next sweep frees
};

}  // namespace engine
