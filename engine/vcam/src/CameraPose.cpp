/*
 * Blends two camera poses, position and field of view linearly and rotation by Slerp; t is not
 * clamped here.
 */
#include "engine/vcam/CameraPose.h"

#include <glm/common.hpp>

#include "engine/core/Math.h"

namespace engine {

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
  CameraPose pose;
  pose.position = glm::mix(a.position, b.position, t);
  pose.rotation = Math::Slerp(a.rotation, b.rotation, t);
  pose.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
  return pose;
}

}  // namespace engine
