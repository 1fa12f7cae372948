#include "base/bus/CentralBus.h"

#include <cassert>
#include <string>

#include "engine/core/Log.h"

namespace Tovik::Base {
namespace {

// The world's bus. A service, so it outlives every object of its world and their subscriptions.
struct CentralBusService : engine::WorldService {
  explicit CentralBusService(engine::World&) {}
  CentralBus::BusType bus;
};

}  // namespace

CentralBus::BusType& CentralBus::Of(engine::World& world) { return world.Service<CentralBusService>().bus; }

CentralBus::BusType& CentralBus::Bus() {
  engine::World* world = engine::World::Current();
  assert(world && "CentralBus::Bus() needs a current world");
  return Of(*world);
}

CentralBus::BusType* CentralBus::Find(engine::World* world, const char* operation) {
  if (world) return &Of(*world);
  engine::Log::Error(std::string("CentralBus::") + operation + "(): there is no world, so no bus to use");
  return nullptr;
}

}  // namespace Tovik::Base
