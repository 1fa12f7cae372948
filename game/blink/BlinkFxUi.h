// BlinkFxUi: makes the UI images of a target object (and its descendants) flash in `color`.
//
// Trigger() records the colours of the images not yet recorded (while idle), sets them all to
// `color` and starts the clock; when the total time has passed they get their recorded colours
// back. TriggerOn(target) blinks another target (clearing the recorded colours when it differs),
// and TriggerOnWithLoops(target, loops) makes this component loop from then on: blink and
// standard phases alternate, each `duration` long, starting with the blink and ending in the
// standard colours after `loops` phases. Images on an object with a BlinkFxExclude never change.
// The images are the canvas images (engine::Image) of the target and its children. Every operation
// can be bound to an event in data, the target and loop count given as constants:
// {"method": "TriggerOnWithLoops", "args": [{"ref": id}, 3]}. Seconds of game time; main thread only.
#pragma once

#include <glm/vec4.hpp>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

class BlinkFxUi : public engine::Component {
  M3D_TYPE(BlinkFxUi, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<BlinkFxUi>& type);

  float Duration() const { return duration; }
  bool Active() const { return active_; }

  /// Starts (or restarts) the blink with the current duration.
  void Trigger();
  /// Sets the duration in seconds, then starts the blink.
  void Trigger(float seconds);
  /// Stops at once and puts the recorded colours back.
  void Kill();
  /// Blinks the images of the given component's object (recorded colours are dropped when it is
  /// another object than the current target).
  void TriggerOn(engine::Component& newTarget);
  /// The same, alternating for `loopCount` phases; this component loops for every later trigger.
  void TriggerOnWithLoops(engine::Component& newTarget, int loopCount);

  engine::Ref<engine::SceneObject> target;  // set in data
  glm::vec4 color{1.0f};                    // set in data: the blink colour
  float duration = 0.3f;                    // set in data, seconds
  bool useMaterial = false;                 // set in data; kept for the data, nothing reads it

 protected:
  void OnUpdate() override;

 private:
  void SetBlinkMat();
  void SetStdMat();

  std::vector<std::pair<engine::Ref<engine::Image>, glm::vec4>> stdColors_;  // in recording order
  float startTime_ = 0.0f;
  bool active_ = false;
  float totalDuration_ = 0.0f;
  int currentLoop_ = 0;
  int loops_ = 0;
  bool looping_ = false;
};
