// ShakeConfig: the stored settings of one named camera shake, edited inside a CameraShakeCollection.
//
// A new record has duration 1, strength (1, 1, 1), vibrato 90, randomness 90 and fade-out on. No
// operation reads these values: they are kept for shakes that may come to use them.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/TypeInfo.h"

namespace Tovik::Base {

struct ShakeConfig {
  M3D_RECORD(ShakeConfig)
  static void Describe(engine::TypeBuilder<ShakeConfig>& type);

  std::string key;
  float fullDuration = 1.0f;
  glm::vec3 fullStrength{1.0f, 1.0f, 1.0f};
  int vibrato = 90;
  float randomness = 90.0f;
  bool fadeOut = true;
};

}  // namespace Tovik::Base
