/*
 * Declares the two tap limits as ranged fields: tapTime within 0..60, tapMovement within
 * 0..100000.
 */
#include "engine/touch/TouchSettings.h"

namespace engine {

void TouchSettings::Describe(TypeBuilder<TouchSettings>& type) {
  type.Field("tapTime", &TouchSettings::tapTime).Range(0.0f, 60.0f);
  type.Field("tapMovement", &TouchSettings::tapMovement).Range(0.0f, 1e5f);
}

}  // namespace engine
