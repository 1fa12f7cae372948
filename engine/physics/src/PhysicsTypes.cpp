/*
 * Registers the rigid body and collider types with the type registry through one function, which
 * takes no arguments and keeps no state of its own.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FloorCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry::Register<RigidBody>();
  // Each call names exactly one type, so registering Collider does not stand in for the shape
  // colliders below; a new one needs its own line.
  TypeRegistry::Register<Collider>();
  TypeRegistry::Register<BoxCollider>();
  TypeRegistry::Register<SphereCollider>();
  TypeRegistry::Register<CapsuleCollider>();
  TypeRegistry::Register<MeshCollider>();
  TypeRegistry::Register<FloorCollider>();
}

}  // namespace engine
