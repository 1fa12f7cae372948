// A subscription is one listener on a bus, held by whoever subscribed: dropping the subscription
// (destroying it, assigning over it, or calling Cancel) removes that listener, so a listener whose
// target is destroyed is never called again. A component keeps its subscriptions as members and
// they end with it; nothing pairs an unsubscription by hand.
//
//   subscriptions_.push_back(bus.Listen<MergeEvent>({this, &Level::ItemsMerged}));
//
// Rules:
// - A subscription removes only its own listener: an equal handler subscribed elsewhere stays.
// - Removal follows the bus's unsubscription rules: during a delivery, a listener removed before
//   its turn is not called, and nobody else is skipped or called twice. So a target destroyed by an
//   earlier listener of the same delivery is not called.
// - A subscription may outlive its bus; it then does nothing when dropped.
// - Move-only; a moved-from or default-made subscription holds nothing. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/eventbus/EventTypeId.h"

namespace engine {

class EventBusCore;

class Subscription {
 public:
  /// Holds nothing.
  Subscription() = default;
  ~Subscription() { Cancel(); }
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  /// Removes the listener now (nothing if it is gone already or the bus is gone).
  void Cancel();
  /// True while the listener is on a living bus (it may still have been removed by Unsubscribe).
  bool IsActive() const { return serial_ != 0 && !bus_.expired(); }

 private:
  friend class EventBusCore;
  Subscription(std::weak_ptr<EventBusCore*> bus, EventTypeId type, std::uint64_t serial)
      : bus_(std::move(bus)), type_(type), serial_(serial) {}

  // Points at the bus while it lives; the bus resets it when it is destroyed.
  std::weak_ptr<EventBusCore*> bus_;
  EventTypeId type_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace engine
