// A typed event bus: code subscribes handlers to event types and raises event records; the bus
// calls every listener of exactly the raised type. Raisers and listeners never know each other.
//
// EventBus<BaseEvent> carries the plain, copyable types derived from BaseEvent (any copyable type
// when BaseEvent is void). A listener is a handler (see EventHandler.h) with a priority. The rules:
// 1. Order: listeners of a type are called by priority, highest first; equal priorities keep the
//    order in which they were subscribed.
// 2. Delivery: a raise while nothing is being delivered calls every listener of exactly that type
//    at once, with a copy of the record, and returns after the last one (and after the queue below).
//    Listeners of one raise share that copy, so one taking `T&` may change what later ones see; the
//    raiser's own record is never changed. A listener of a base type does not hear derived types.
// 3. Queue: a raise made during a delivery, of any type, is not delivered at once. Its record is
//    copied into one first-in, first-out queue shared by all types, worked off when the outermost
//    delivery ends; records raised meanwhile join the same queue. So the outermost raiser sees every
//    consequence delivered before its Raise returns, and deliveries never nest.
// 4. Failure: a listener that throws is logged with Log::Exception, naming the event type and the
//    exception's text, and the delivery goes on with the next listener. The raiser is not told.
// 5. Subscribing during a delivery takes effect at once: a listener placed after the one being
//    called receives the current record; one placed before it receives only later records.
// 6. Unsubscribing removes every listener of that type whose handler equals the given one; if none
//    does, nothing happens. A removed listener not yet reached is not called; nobody else is skipped
//    or called twice.
// 7. Subscribing an equal handler twice gives two listeners, and each raise reaches it twice.
// 8. The bus knows nothing of object lifetime: a listener is called until it is unsubscribed, so
//    whoever subscribes unsubscribes before its target is destroyed.
// Main thread only; no locks. Outside a delivery, a raise with nobody listening copies nothing.
// The bus must outlive its deliveries: a listener must not destroy the bus it is called from.
//
// Listen<T> subscribes exactly as Subscribe does and hands back a Subscription (Subscription.h)
// that removes that one listener when it is dropped. Keeping it as a member of the target ties the
// listener to the target's lifetime, so rule 8 is kept without an unsubscription paired by hand.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/eventbus/EventBusCore.h"
#include "engine/eventbus/EventHandler.h"
#include "engine/eventbus/EventTypeId.h"
#include "engine/eventbus/Subscription.h"

namespace engine {

/// T can travel on a bus whose base event type is BaseEvent (void: any type).
template <class T, class BaseEvent>
concept EventOf = std::same_as<T, std::remove_cvref_t<T>> && std::copy_constructible<T> &&
    (std::is_void_v<BaseEvent> || std::derived_from<T, BaseEvent>);

template <class BaseEvent = void>
class EventBus {
 public:
  EventBus() = default;
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

  /// Adds a listener for events of type T at its place by `priority` (higher is called earlier).
  template <EventOf<BaseEvent> T>
  void Subscribe(const EventHandler<T>& handler, float priority = 0.0f) {
    core_.Subscribe(EventTypeIdOf<T>(), handler.Erased(), priority);
  }

  /// Adds a listener as Subscribe does; it stays until the returned subscription is dropped (or an
  /// Unsubscribe of an equal handler removes it).
  template <EventOf<BaseEvent> T>
  [[nodiscard]] Subscription Listen(const EventHandler<T>& handler, float priority = 0.0f) {
    return core_.Listen(EventTypeIdOf<T>(), handler.Erased(), priority);
  }

  /// Removes every listener of type T whose handler equals `handler`; the priority is not used.
  template <EventOf<BaseEvent> T>
  void Unsubscribe(const EventHandler<T>& handler, [[maybe_unused]] float priority = 0.0f) {
    core_.Unsubscribe(EventTypeIdOf<T>(), handler.Erased());
  }

  /// Delivers a copy of `event` to the listeners of T now, or queues the copy during a delivery.
  template <EventOf<BaseEvent> T>
  void Raise(const T& event) {
    core_.Raise(EventTypeIdOf<T>(), std::addressof(event), kRecordOpsOf<T>);
  }

  /// The number of listeners of type T, duplicates counted.
  template <EventOf<BaseEvent> T>
  std::size_t ListenerCount() const {
    return core_.ListenerCount(EventTypeIdOf<T>());
  }

  /// True while a record is being delivered; raises made now are queued.
  bool IsDelivering() const { return core_.IsDelivering(); }

 private:
  EventBusCore core_;
};

}  // namespace engine
