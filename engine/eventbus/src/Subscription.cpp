/*
 * Ends one listener's registration through a weak link to the bus. Serial 0 marks a handle that
 * owns nothing, so moved-from and cancelled ones do nothing.
 */
#include "engine/eventbus/Subscription.h"

#include <utility>

#include "engine/eventbus/EventBusCore.h"

namespace engine {

Subscription::Subscription(Subscription&& other) noexcept
    : bus_(std::move(other.bus_)), type_(other.type_), serial_(std::exchange(other.serial_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this == &other) return *this;
  // The registration held so far must end before its serial is overwritten.
  Cancel();
  bus_ = std::move(other.bus_);
  type_ = other.type_;
  serial_ = std::exchange(other.serial_, 0);
  return *this;
}

void Subscription::Cancel() {
  if (serial_ == 0) return;
  const std::uint64_t serial = std::exchange(serial_, 0);
  if (std::shared_ptr<EventBusCore*> bus = bus_.lock(); bus && *bus) (*bus)->RemoveListener(type_, serial);
  bus_.reset();
}

}  // namespace engine
