/*
 * Remembers the last reported blink; one reported again while running is killed too, so report
 * before triggering.
 */
#include "game/blink/BlinkFxController.h"

void BlinkFxController::Describe(engine::TypeBuilder<BlinkFxController>& type) {
  type.Method("OnBlinkTriggered", &BlinkFxController::OnBlinkTriggered);
}

void BlinkFxController::OnBlinkTriggered(BlinkFxBase* blinkFx) {
  if (BlinkFxBase* previous = activeFx_.Get(); previous && previous->Active()) previous->Kill();
  activeFx_ = blinkFx;
}
