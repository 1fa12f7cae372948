/*
 * Scales the impulse offset that the world's channel gives for a point by this listener's gain;
 * with no world or no channel the offset is zero.
 */
#include "engine/vcam/ImpulseListener.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/vcam/ImpulseChannel.h"

namespace engine {

void ImpulseListener::Describe(TypeBuilder<ImpulseListener>& type) {
  type.Field("gain", &ImpulseListener::gain);
}

glm::vec3 ImpulseListener::OffsetAt(glm::vec3 position) const {
  World* world = Owner().GetWorld();
  ImpulseChannel* channel = world ? world->FindService<ImpulseChannel>() : nullptr;
  return channel ? channel->OffsetAt(position) * gain : glm::vec3(0.0f);
}

}  // namespace engine
