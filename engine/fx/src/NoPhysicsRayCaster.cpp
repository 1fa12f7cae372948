#include "engine/fx/src/PhysicsRayCaster.h"

namespace engine {

// Built when the physics package is missing: particles then pass through everything.
ParticleRayCaster MakePhysicsRayCaster(World&) { return {}; }

}  // namespace engine
