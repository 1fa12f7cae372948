// The central bus: the one process-wide event bus that the game's subsystems talk through.
//
// Items, the level, the level mode and the panels hold no references to each other; they raise
// and subscribe to small event records here. Delivery is at once, in priority then subscription
// order; raises made while any event is being delivered are queued and delivered, first in first
// out, when the outermost delivery ends; a listener that throws is logged and skipped. The bus
// knows nothing of object lifetime: every subscriber unsubscribes when it is destroyed or stops
// listening. The bus is created by a start-up hook before the first scene loads. Main thread only.
#pragma once

#include "base/bus/IEvent.h"
#include "engine/eventbus/EventBus.h"

namespace Tovik::Base {

class CentralBus {
 public:
  template <class T>
  static void Raise(const T& event) {
    Bus().Raise<T>(event);
  }
  template <class T>
  static void Subscribe(engine::EventHandler<T> handler, float priority = 0) {
    Bus().Subscribe<T>(handler, priority);
  }
  /// Removes every listener of T whose handler equals `handler`; the priority is not used.
  template <class T>
  static void Unsubscribe(engine::EventHandler<T> handler, float priority = 0) {
    Bus().Unsubscribe<T>(handler, priority);
  }

  /// The bus itself (made at start-up; made here if a tool or test runs without the start-up hooks).
  static engine::EventBus<IEvent>& Bus();
  /// Drops every listener and queued record (for tests that share one process).
  static void ResetForTests();

 private:
  static void InitOnLoad();
  static const bool kHookRegistered;
};

}  // namespace Tovik::Base
