/*
 * Builds an impulse from the source's current fields and fires it into the world's ImpulseChannel.
 * The channel stores its own copy, so changing the fields later does not alter an impulse already
 * under way.
 */
#include "engine/vcam/ImpulseSource.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/vcam/ImpulseChannel.h"

namespace engine {

void ImpulseSource::Describe(TypeBuilder<ImpulseSource>& type) {
  type.Field("shape", &ImpulseSource::shape);
  type.Field("amplitude", &ImpulseSource::amplitude).Range(0.0f, 100.0f);
  type.Field("frequency", &ImpulseSource::frequency).Range(0.0f, 1000.0f);
  type.Field("duration", &ImpulseSource::duration).Range(0.0f, 60.0f);
  type.Field("reach", &ImpulseSource::reach).Range(0.0f, 1e6f);
}

void ImpulseSource::GenerateImpulseAt(glm::vec3 position, glm::vec3 velocity) {
  World* world = Owner().GetWorld();
  if (!world) {
    Log::Error("ImpulseSource::GenerateImpulseAt(): the source is in no scene");
    return;
  }
  // The final 0.0 fills the start time, which Fire replaces with the current game time.
  world->Service<ImpulseChannel>().Fire(
      {position, velocity, shape, amplitude, frequency, duration, reach, 0.0});
}

}  // namespace engine
