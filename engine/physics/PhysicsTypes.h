// Registers the physics components with the field registry, so that data files can name them
// ("RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
// "FloorCollider"). The app and the tests call it once before loading; calling it again is harmless.
#pragma once

namespace engine {

/// Makes the physics components known to data files.
void RegisterPhysicsTypes();

}  // namespace engine
