/*
 * Tints the images below a target object and later gives each one its own colour back. Trigger
 * fills stdColors_ with pairs of image and original colour, and both colour setters walk that
 * list, so only recorded images are touched. OnUpdate then ends the blink by game time or, when
 * looping, alternates between the two colours.
 */
#include "game/blink/BlinkFxUi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/blink/BlinkFxExclude.h"

void BlinkFxUi::Describe(engine::TypeBuilder<BlinkFxUi>& type) {
  type.Field("target", &BlinkFxUi::target);
  type.Field("color", &BlinkFxUi::color);
  type.Field("duration", &BlinkFxUi::duration).Range(0.0f, 3600.0f);
  type.Field("useMaterial", &BlinkFxUi::useMaterial);
  type.Method("Trigger", static_cast<void (BlinkFxUi::*)()>(&BlinkFxUi::Trigger));
  type.Method("Trigger", static_cast<void (BlinkFxUi::*)(float)>(&BlinkFxUi::Trigger));
  type.Method("Kill", &BlinkFxUi::Kill);
  type.Method("TriggerOn", &BlinkFxUi::TriggerOn);
  type.Method("TriggerOnWithLoops", &BlinkFxUi::TriggerOnWithLoops);
}

void BlinkFxUi::Trigger() {
  // A loop here is one phase of `duration` seconds, tinted or not: 0.2 seconds with 5 loops lasts
  // 1 second, tinted in phases 0, 2 and 4.
  totalDuration_ = looping_ ? duration * static_cast<float>(loops_) : duration;
  currentLoop_ = 0;
  // During a blink the images already show the blink colour, which must not be recorded as their
  // own.
  if (!active_) {
    if (engine::SceneObject* root = target.Get()) {
      for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) {
        if (image->Owner().GetComponent<BlinkFxExclude>()) continue;
        const bool known = std::any_of(stdColors_.begin(), stdColors_.end(),
                                       [&](const auto& entry) { return entry.first == image; });
        if (!known) stdColors_.emplace_back(image, image->color);
      }
    }
  }
  SetBlinkMat();
  startTime_ = engine::Time::GameTime();
  active_ = true;
}

void BlinkFxUi::Trigger(float seconds) {
  duration = seconds;
  Trigger();
}

void BlinkFxUi::Kill() {
  active_ = false;
  SetStdMat();
}

void BlinkFxUi::TriggerOn(engine::Component& newTarget) {
  if (&newTarget.Owner() != target.Get()) {
    // The colours of another target's images are of no use for this one; put them back first so
    // that the old target is not left in the blink colour.
    if (active_) SetStdMat();
    stdColors_.clear();
    active_ = false;
  }
  target = &newTarget.Owner();
  Trigger();
}

void BlinkFxUi::TriggerOnWithLoops(engine::Component& newTarget, int loopCount) {
  loops_ = loopCount;
  looping_ = true;
  TriggerOn(newTarget);
}

void BlinkFxUi::OnUpdate() {
  if (!active_) return;
  const float now = engine::Time::GameTime();
  if (looping_ && duration > 0.0f) {
    // Even phases are tinted, odd ones standard: 0.5 seconds into a 0.2 second duration gives
    // floor(2.5) = 2, tinted. Colours are written only when the phase changes.
    const int phase = static_cast<int>(std::floor((now - startTime_) / duration));
    if (phase != currentLoop_) {
      if (phase % 2 == 1) {
        SetStdMat();
      } else {
        SetBlinkMat();
      }
      currentLoop_ = phase;
    }
  }
  if (active_ && now > startTime_ + totalDuration_) {
    active_ = false;
    SetStdMat();
  }
}

void BlinkFxUi::SetBlinkMat() {
  for (auto& [image, standard] : stdColors_) {
    // An image that no longer exists yields null here and is skipped.
    if (engine::Image* live = image.Get()) live->color = color;
  }
}

void BlinkFxUi::SetStdMat() {
  for (auto& [image, standard] : stdColors_) {
    if (engine::Image* live = image.Get()) live->color = standard;
  }
}
