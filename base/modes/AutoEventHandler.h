// A record of one listener that a game mode added to a bindable event, so that the mode can take
// it off again when it is exited.
//
// The record is immutable: an event without arguments and the callback added to it. Two records
// are equal when they name the same event object and their callbacks are equal (same target
// object and same method), so a callback made afresh for the same method matches an old record.
// The event is held by address. An event that is a member of a component dies with that
// component; a record made with the event's owner knows when that has happened (EventIsAlive)
// and is then never dereferenced. A record made without an owner trusts the event to outlive it.
#pragma once

#include "engine/core/BindableEvent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace Tovik::Base {

class AutoEventHandler {
 public:
  /// A record of `callback` added to `bindableEvent`; `eventOwner` is the object that owns the
  /// event (null when the event outlives every mode that listens to it).
  AutoEventHandler(engine::BindableEvent<>& bindableEvent, engine::Delegate<> callback,
                   const engine::Object* eventOwner = nullptr);

  /// The event the callback was added to; only valid while EventIsAlive().
  engine::BindableEvent<>& BindableEvent() const { return *bindableEvent_; }
  /// The callback that was added.
  const engine::Delegate<>& Callback() const { return callback_; }
  /// False once the event's owner (when one was given) has been destroyed.
  bool EventIsAlive() const;

  /// Same event object and equal callbacks; the owner takes no part.
  bool operator==(const AutoEventHandler& other) const {
    return bindableEvent_ == other.bindableEvent_ && callback_ == other.callback_;
  }

 private:
  engine::BindableEvent<>* bindableEvent_;
  engine::Delegate<> callback_;
  engine::ObjectId eventOwner_;
};

}  // namespace Tovik::Base
