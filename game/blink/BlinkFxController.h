// BlinkFxController: keeps one blink running at a time among those reported to it.
//
// OnBlinkTriggered(blink) stops the blink it heard of before, if that one still runs, and
// remembers the new one; it does not trigger the new one: bind it beside the trigger, with the blink
// as its constant ({"method": "OnBlinkTriggered", "args": [{"ref": id}]}).
#pragma once

#include "engine/core/Component.h"
#include "game/blink/BlinkFxBase.h"

class BlinkFxController : public engine::Component {
  M3D_TYPE(BlinkFxController, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<BlinkFxController>& type);

  /// Kills the previous blink if it is active, then remembers `blinkFx` (may be null).
  void OnBlinkTriggered(BlinkFxBase* blinkFx);
  /// The blink heard of last, or null.
  BlinkFxBase* ActiveFx() const { return activeFx_.Get(); }

 private:
  engine::Ref<BlinkFxBase> activeFx_;
};
