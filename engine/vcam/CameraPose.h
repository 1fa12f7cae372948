// A camera pose: where a camera is, where it looks and how wide its lens is.
//
// Virtual cameras produce poses and the camera brain shows them on the real camera. Between two
// poses the brain interpolates: positions and fields of view linearly, rotations along the shorter
// arc. World units: metres, unit quaternions, vertical field of view in degrees.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;

  /// The pose a fraction t of the way from a to b (t is not clamped, so overshooting eases work).
  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

}  // namespace engine
