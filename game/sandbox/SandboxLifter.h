// The sandbox scene's one piece of play: a finger (a tap or a mouse click) going down on an object
// with a rigid body lifts that object a little, through a ray cast from the main camera.
#pragma once

#include "engine/core/Component.h"

class SandboxLifter : public engine::Component {
  M3D_TYPE(SandboxLifter, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<SandboxLifter>& type);

  float liftSpeed = 4.5f;  // metres per second upwards, given at once
  int lifted = 0;          // how many lifts so far (for tests and the log)

 protected:
  void OnUpdate() override;
};

/// Makes the sandbox's components known to data files.
void RegisterSandboxTypes();
