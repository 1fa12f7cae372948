// The type-erased machinery under EventBus<>: the listener lists per event type, the delivery in
// progress and the one first-in, first-out queue that all event types share.
//
// Rules it keeps (EventBus<> documents them for its users):
// - Listeners of a type are ordered by priority, highest first; a new listener goes after every
//   listener of greater or equal priority, so equal priorities keep subscription order.
// - A raise while nothing is being delivered copies the record into the queue and works the queue
//   off at once: each record goes to every listener of exactly its type, in order. A raise made
//   during a delivery only queues its copy, so deliveries never nest and the outermost raise
//   returns after every consequence has been delivered.
// - A listener that throws is logged with Log::Exception and the delivery goes on.
// - Subscribing or unsubscribing during a delivery takes effect at once; the delivery walks on
//   from the listener after the current one, so nobody is skipped or called twice.
// - Every listener has a serial of its own; a Subscription removes its listener by that serial.
// Code uses EventBus<>, which checks event types at compile time and calls this. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/eventbus/EventHandler.h"
#include "engine/eventbus/EventTypeId.h"
#include "engine/eventbus/Subscription.h"

namespace engine {

/// How the bus copies and destroys a record whose type it knows only by id.
struct RecordOps {
  std::size_t size;
  std::size_t align;
  /// Copy-constructs the record at `source` into the raw storage at `destination`.
  void (*copy)(void* destination, const void* source);
  /// Runs the record's destructor (the storage stays).
  void (*destroy)(void* record);
};

/// The record operations of T.
template <class T>
inline constexpr RecordOps kRecordOpsOf = {
    sizeof(T),
    alignof(T),
    [](void* destination, const void* source) { ::new (destination) T(*static_cast<const T*>(source)); },
    [](void* record) { static_cast<T*>(record)->~T(); },
};

class EventBusCore {
 public:
  EventBusCore();
  /// Drops what is still queued. Must not run during a delivery of this bus.
  ~EventBusCore();
  EventBusCore(const EventBusCore&) = delete;
  EventBusCore& operator=(const EventBusCore&) = delete;

  /// Adds a listener for `type`; an empty handler is refused with an error.
  void Subscribe(EventTypeId type, const ErasedHandler& handler, float priority);
  /// Adds a listener as Subscribe does and returns the subscription that removes it when dropped;
  /// an empty handler is refused with an error and gives an empty subscription.
  Subscription Listen(EventTypeId type, const ErasedHandler& handler, float priority);
  /// Removes every listener of `type` whose handler equals `handler`; nothing if none does.
  void Unsubscribe(EventTypeId type, const ErasedHandler& handler);
  /// Removes the one listener of `type` with this serial; nothing if it is gone.
  void RemoveListener(EventTypeId type, std::uint64_t serial);
  /// Copies the record with `ops` and delivers it, or only queues the copy during a delivery.
  /// A failing copy constructor throws to the caller and nothing is queued.
  void Raise(EventTypeId type, const void* record, const RecordOps& ops);

  /// The number of listeners of `type`, duplicates counted.
  std::size_t ListenerCount(EventTypeId type) const;
  /// True while a record is being delivered (raises then only queue).
  bool IsDelivering() const;

 private:
  struct State;
  std::uint64_t Add(EventTypeId type, const ErasedHandler& handler, float priority);
  void RemoveWhere(EventTypeId type, const auto& matches);

  std::unique_ptr<State> state_;
  // What subscriptions hold on to: reset when the bus goes, so they know not to reach it.
  std::shared_ptr<EventBusCore*> self_;
};

}  // namespace engine
