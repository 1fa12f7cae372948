#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Component::Describe(TypeBuilder<Component>& type) { type.Field("enabled", &Component::enabled_); }

Component::~Component() {
  // Only a component that started a routine has any, in the world it started them in; that world
  // outlives its components, whatever world is current now.
  if (routineWorld_) routineWorld_->Routines().StopAllOf(*this);
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World* world = owner_ ? owner_->GetWorld() : nullptr;
  if (!world || !created_) return;
  if (enabled && owner_->ActiveInHierarchy()) {
    world->EnableComponent(*this);
  } else if (!enabled && live_) {
    world->DisableComponent(*this, false);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  World* world = owner_ ? owner_->GetWorld() : nullptr;
  if (!world || !live_) {
    Log::Error("Component::StartRoutine(): " + Type().name + " on " + (owner_ ? owner_->Name() : std::string("?")) +
               " is not active and enabled; the routine does not start");
    return {};
  }
  routineWorld_ = world;
  return world->Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  // The routines are in the world of this component's object, which need not be the current one.
  World* world = owner_ && owner_->GetWorld() ? owner_->GetWorld() : World::Current();
  if (world) world->Routines().Stop(handle.Id());
  handle = {};
}

void Component::StopAllRoutines() {
  World* world = owner_ && owner_->GetWorld() ? owner_->GetWorld() : World::Current();
  if (world) world->Routines().StopAllOf(*this);
}

void Component::InvokePhysicsStep() {
  if (live_ && started_) OnPhysicsStep();
}

void Component::InvokeUpdate() {
  if (live_ && started_) OnUpdate();
}

void Component::InvokeLateUpdate() {
  if (live_ && started_) OnLateUpdate();
}

}  // namespace engine
