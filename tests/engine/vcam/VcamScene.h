// A small scene for the virtual-camera tests: a real camera with a brain, and helpers that add
// virtual cameras at given poses.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VcamTypes.h"
#include "engine/vcam/VirtualCamera.h"

namespace vcam_test {

// The checks do not stop the test, and a failure is reported at these lines, so callers in loops
// add a SCOPED_TRACE to name the case.
inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct VcamScene {
  // Named like the namespace: a name before `::` is looked up among namespaces and types only, so
  // `engine::Camera` still works beside `engine.Create`. The raw pointers below refer to objects
  // made in this engine.
  engine::TestEngine engine;
  engine::SceneObject* real = nullptr;
  engine::Camera* camera = nullptr;
  engine::CameraBrain* brain = nullptr;

  explicit VcamScene(float blendTime = 1.0f, engine::Ease ease = engine::Ease::InOutSine) {
    engine::RegisterVirtualCameraTypes();
    real = engine.Create("Main Camera");
    camera = real->AddComponent<engine::Camera>();
    camera->main = true;
    brain = real->AddComponent<engine::CameraBrain>();
    brain->defaultBlendTime = blendTime;
    brain->defaultBlendEase = ease;
  }

  // Cameras left at the default priority tie, and the one activated last wins.
  engine::VirtualCamera* AddCamera(const std::string& name, glm::vec3 position, int priority = 10,
                                   float fieldOfView = 60.0f) {
    engine::SceneObject* object = engine.Create(name);
    object->GetTransform().SetPosition(position);
    auto* vcam = object->AddComponent<engine::VirtualCamera>();
    vcam->priority = priority;
    vcam->fieldOfView = fieldOfView;
    return vcam;
  }

  // Reads the real camera, so a moved virtual camera shows here only after the brain has updated.
  glm::vec3 Shown() const { return real->GetTransform().Position(); }
};

}  // namespace vcam_test
