/*
 * Turns a finger's screen position into a world ray; without any camera, it logs and returns an
 * all-zero ray.
 */
#include "engine/touch/Finger.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine {

Ray Finger::GetRay(const Camera* camera) const {
  if (!camera) camera = Camera::Main();
  if (!camera) {
    Log::Error("Finger::GetRay(): no camera given and no main camera");
    return Ray{glm::vec3(0.0f), glm::vec3(0.0f)};
  }
  return camera->ScreenPointToRay(position);
}

}  // namespace engine
