#include "base/bus/CentralBus.h"

#include <memory>

#include "engine/core/StartupHooks.h"

namespace Tovik::Base {
namespace {
std::unique_ptr<engine::EventBus<IEvent>> eventBus;
}  // namespace

// Runs before the first scene loads, so the bus exists before any component subscribes.
const bool CentralBus::kHookRegistered = engine::AddStartupHook(&CentralBus::InitOnLoad);

void CentralBus::InitOnLoad() {
  if (!eventBus) eventBus = std::make_unique<engine::EventBus<IEvent>>();
}

engine::EventBus<IEvent>& CentralBus::Bus() {
  if (!eventBus) InitOnLoad();
  return *eventBus;
}

void CentralBus::ResetForTests() { eventBus = std::make_unique<engine::EventBus<IEvent>>(); }

}  // namespace Tovik::Base
