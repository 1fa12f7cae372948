/*
 * Runs the blink clock and leaves the looks to the subclass hooks: Trigger starts it, OnUpdate
 * ends it when time is up, and Kill ends it early.
 */
#include "game/blink/BlinkFxBase.h"

#include <cmath>

#include "engine/core/Time.h"

void BlinkFxBase::Describe(engine::TypeBuilder<BlinkFxBase>& type) {
  type.Field("target", &BlinkFxBase::target);
  type.Field("duration", &BlinkFxBase::duration).Range(0.0f, 3600.0f);
  type.Method("Trigger", static_cast<void (BlinkFxBase::*)()>(&BlinkFxBase::Trigger));
  type.Method("Trigger", static_cast<void (BlinkFxBase::*)(float)>(&BlinkFxBase::Trigger));
  type.Method("Kill", &BlinkFxBase::Kill);
}

void BlinkFxBase::Trigger() {
  // Must come before SetAsBlink and before active is set, or the standard look would not be
  // recorded.
  Init();
  totalDuration_ = looping_ ? duration * static_cast<float>(loops_) : duration;
  currentLoop_ = 0;
  SetAsBlink();
  startTime_ = engine::Time::GameTime();
  active = true;
}

void BlinkFxBase::Trigger(float seconds) {
  duration = seconds;
  Trigger();
}

void BlinkFxBase::Kill() {
  active = false;
  SetAsStandard();
}

void BlinkFxBase::OnUpdate() {
  if (!active) return;
  const float now = engine::Time::GameTime();
  if (looping_ && duration > 0.0f) {
    // With a duration of 0.5, 1.2 seconds after the start gives phase 2, which is even and so
    // shows the blink look.
    const int phase = static_cast<int>(std::floor((now - startTime_) / duration));
    if (phase != currentLoop_) {
      if (phase % 2 == 1) {
        SetAsStandard();
      } else {
        SetAsBlink();
      }
      currentLoop_ = phase;
    }
  }
  if (active && now > startTime_ + totalDuration_) {
    active = false;
    SetAsStandard();
  }
}
