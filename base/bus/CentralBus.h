// The central bus: the event bus that the game's subsystems talk through, one per world.
//
// Items, the level, the level mode and the panels hold no references to each other; they raise
// and subscribe to small event records here. Delivery is at once, in priority then subscription
// order; raises made while any event is being delivered are queued and delivered, first in first
// out, when the outermost delivery ends; a listener that throws is logged and skipped (the rules
// are those of engine/eventbus/EventBus.h).
//
// Lifetime: Subscribe hands back a subscription that the subscriber keeps as a member; dropping
// it (the subscriber destroyed, or the subscriber letting go) removes that listener, so a
// destroyed subscriber is never called and nobody pairs an unsubscription by hand. Unsubscribe
// still removes every listener of an equal handler at once.
//
// The bus is a service of the world, made on its first use and destroyed after every object of
// the world, so two worlds in one process (tests, tools) never hear each other. The static front
// acts on the current world, which is the one running its frame or its objects' callbacks. With no
// world there is no bus: a raise is dropped and a subscription is refused with an error.
// Main thread only.
#pragma once

#include "base/bus/IEvent.h"
#include "engine/core/World.h"
#include "engine/eventbus/EventBus.h"
#include "engine/eventbus/Subscription.h"

namespace Tovik::Base {

class CentralBus {
 public:
  using BusType = engine::EventBus<IEvent>;

  /// Hands the record to the current world's bus (see the rules of EventBus).
  template <class T>
  static void Raise(const T& event) {
    if (BusType* bus = Find(engine::World::Current(), "Raise")) bus->Raise<T>(event);
  }
  /// Adds a listener on the current world's bus; it stays until the subscription is dropped.
  template <class T>
  [[nodiscard]] static engine::Subscription Subscribe(engine::EventHandler<T> handler, float priority = 0) {
    BusType* bus = Find(engine::World::Current(), "Subscribe");
    return bus ? bus->Listen<T>(handler, priority) : engine::Subscription();
  }
  /// Removes every listener of T whose handler equals `handler`; the priority is not used.
  template <class T>
  static void Unsubscribe(engine::EventHandler<T> handler, [[maybe_unused]] float priority = 0) {
    if (BusType* bus = Find(engine::World::Current(), "Unsubscribe")) bus->Unsubscribe<T>(handler);
  }

  /// The bus of `world`, made on first use.
  static BusType& Of(engine::World& world);
  /// The current world's bus; a world must be current.
  static BusType& Bus();

 private:
  // The bus of `world`, or null with an error naming the operation when there is no world.
  static BusType* Find(engine::World* world, const char* operation);
};

}  // namespace Tovik::Base
