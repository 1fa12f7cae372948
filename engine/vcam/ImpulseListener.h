// Impulse listener: makes the virtual camera on its object react to impulses.
//
// The virtual camera adds the offset of the world's active impulses at its own position, times
// `gain`, on top of its state every update; damping never smooths it. Without a listener a virtual
// camera ignores impulses. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class ImpulseListener : public Component {
  M3D_TYPE(ImpulseListener, Component)

 public:
  static void Describe(TypeBuilder<ImpulseListener>& type);

  float gain = 1.0f;

  /// The offset of the impulses active now at `position`, times gain (zero outside a scene).
  glm::vec3 OffsetAt(glm::vec3 position) const;
};

}  // namespace engine
