// A service's outward event: anyone may subscribe and unsubscribe handlers, only the owning
// class raises it.
//
// Handlers are delegates (object plus member function); a delegate made afresh for the same
// object and method unsubscribes an earlier one (the most recent equal one, like adding and
// taking off a handler twice). Subscribing and unsubscribing replace the handler list as a whole
// under a lock, so they are safe from any thread; Raise calls the handlers of the list as it was
// when the raise began, outside the lock, so a handler may subscribe or unsubscribe. The caller
// keeps a handler's object alive while it is subscribed (engine objects that are destroyed are
// skipped).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Delegate.h"

namespace Tovik::Base {

template <class Owner, class... Args>
class ServiceEvent {
 public:
  using Handler = engine::Delegate<Args...>;

  /// Adds a handler; the same handler twice is called twice.
  void Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Handler>>(*handlers_);
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
  }
  /// Takes off the most recently added handler equal to `handler`; nothing happens if none is.
  void Unsubscribe(const Handler& handler) {
    std::lock_guard lock(mutex_);
    auto found = std::find(handlers_->rbegin(), handlers_->rend(), handler);
    if (found == handlers_->rend()) return;
    auto next = std::make_shared<std::vector<Handler>>(*handlers_);
    next->erase(next->begin() + (std::distance(found, handlers_->rend()) - 1));
    handlers_ = std::move(next);
  }
  /// How many handlers are subscribed.
  std::size_t HandlerCount() const { return Snapshot()->size(); }

 private:
  friend Owner;

  /// Calls every subscribed handler in the order subscribed.
  void Raise(Args... args) const {
    std::shared_ptr<const std::vector<Handler>> handlers = Snapshot();
    for (const Handler& handler : *handlers) handler(args...);
  }

  std::shared_ptr<const std::vector<Handler>> Snapshot() const {
    std::lock_guard lock(mutex_);
    return handlers_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<Handler>> handlers_ = std::make_shared<const std::vector<Handler>>();
};

}  // namespace Tovik::Base
