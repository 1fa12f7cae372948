/*
 * Stores a listener's event, callback and owner id, and judges by that id whether the event still
 * exists.
 */
#include "base/modes/AutoEventHandler.h"

#include <utility>

namespace Tovik::Base {

AutoEventHandler::AutoEventHandler(engine::BindableEvent<>& bindableEvent, engine::Delegate<> callback,
                                   const engine::Object* eventOwner)
    : bindableEvent_(&bindableEvent),
      callback_(std::move(callback)),
      eventOwner_(eventOwner ? eventOwner->Id() : engine::ObjectId{}) {}

bool AutoEventHandler::EventIsAlive() const {
  // An empty id, stored when no owner was given, counts as alive without a lookup.
  return !eventOwner_ || engine::Object::Find(eventOwner_) != nullptr;
}

}  // namespace Tovik::Base
