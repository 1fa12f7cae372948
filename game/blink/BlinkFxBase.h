// BlinkFxBase: makes the renderers of a target object (and its descendants) flash for a moment.
//
// Trigger() records the standard look of the renderers (colours or materials, per subclass),
// switches them to the blink look and starts the clock; every frame after, once the game time has
// passed the trigger time plus the blink's total time, the standard look comes back. A trigger
// during a blink restarts the clock and keeps the standard look recorded before it, so the blink
// look is never taken for the standard one. A looping blink alternates blink and standard phases,
// each `duration` long, starting with the blink and always ending in the standard look. Renderers
// destroyed meanwhile are skipped; renderers whose own object carries a BlinkFxExclude never
// blink (their descendants still do). Trigger(), Trigger(duration) and Kill() can be bound to
// events in data ({"method": "Trigger", "args": [0.5]}). Times are seconds of game time. Main
// thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class BlinkFxBase : public engine::Component {
  M3D_TYPE(BlinkFxBase, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<BlinkFxBase>& type);

  /// Seconds of the blink (of one phase when looping).
  float Duration() const { return duration; }
  /// True while the blink runs.
  bool Active() const { return active; }

  /// Starts (or restarts) the blink with the current duration.
  virtual void Trigger();
  /// Sets the duration in seconds, then starts the blink.
  void Trigger(float seconds);
  /// Stops at once and restores the standard look.
  void Kill();

  engine::Ref<engine::SceneObject> target;  // set in data: whose renderers blink
  float duration = 0.3f;                    // set in data, seconds

 protected:
  /// Records the standard look of the renderers under the target (skipped while active).
  virtual void Init() = 0;
  /// Shows the blink look.
  virtual void SetAsBlink() = 0;
  /// Restores the recorded standard look.
  virtual void SetAsStandard() = 0;

  void OnUpdate() override;

  bool active = false;

 private:
  float startTime_ = 0.0f;
  float totalDuration_ = 0.0f;
  int currentLoop_ = 0;
  // Nothing sets these for renderer blinks: they stay a single flash. The looping law is shared
  // with BlinkFxUi, which can loop.
  int loops_ = 0;
  bool looping_ = false;
};
