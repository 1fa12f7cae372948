// Impulse source: a component that fires impulses of its own settings into its world.
//
// The settings (signal shape, amplitude, frequency, duration and reach; see ImpulseChannel.h for
// what they mean) are set in data. Each call of GenerateImpulseAt starts one more impulse, so two
// calls in a row play two impulses on top of each other. The source need not be active to fire:
// a source on an inactive object fires as well (it only needs to be in a scene). Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/vcam/ImpulseSignal.h"

namespace engine {

class ImpulseSource : public Component {
  M3D_TYPE(ImpulseSource, Component)

 public:
  static void Describe(TypeBuilder<ImpulseSource>& type);

  ImpulseShape shape = ImpulseShape::Rumble;
  float amplitude = 0.2f;   // metres
  float frequency = 12.0f;  // hertz
  float duration = 0.5f;    // seconds
  float reach = 0.0f;       // metres; 0: everywhere

  /// Starts one impulse at a world position, pushing along `velocity` (its length scales the push).
  void GenerateImpulseAt(glm::vec3 position, glm::vec3 velocity);
};

}  // namespace engine
