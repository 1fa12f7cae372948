/*
 * Ties each setting to the name stored data uses for it; changing a string here orphans values
 * saved under the old one.
 */
#include "base/cameras/ShakeConfig.h"

namespace Tovik::Base {

void ShakeConfig::Describe(engine::TypeBuilder<ShakeConfig>& type) {
  type.Field("key", &ShakeConfig::key);
  type.Field("fullDuration", &ShakeConfig::fullDuration);
  type.Field("fullStrength", &ShakeConfig::fullStrength);
  type.Field("vibrato", &ShakeConfig::vibrato);
  type.Field("randomness", &ShakeConfig::randomness);
  type.Field("fadeOut", &ShakeConfig::fadeOut);
}

}  // namespace Tovik::Base
