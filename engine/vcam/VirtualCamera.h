// Virtual camera: one candidate pose for the real camera, with a priority.
//
// While its scene object is active (and the component enabled) a virtual camera is a candidate to
// be live; a camera brain in the same world shows the candidate of highest priority and, among
// equal priorities, the one activated most recently (switching its object off and on again makes it
// the most recent). The camera does not move the real camera itself: the brain asks the live camera
// for its state once per frame and shows that.
//
// State: the position is that of the `follow` target plus `followOffset` (world axes), or the
// camera's own transform position without a target; the rotation looks at the `lookAt` target, or is
// the transform's own rotation without one; the lens is `fieldOfView`. With `damping` above 0 the
// state moves towards that goal over time (the gap shrinks to about a third every `damping` seconds)
// instead of jumping. Damping starts from the previous state only while that state is valid: a
// camera that has never been updated, or whose flag was cleared with SetPreviousStateIsValid(false),
// lands on its goal at once in its next update. An ImpulseListener on the same object adds the
// offset of active impulses on top of the (damped) state. Targets are weak: a destroyed target reads
// as none. Main thread only.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/vcam/CameraPose.h"

namespace engine {

class CameraBrain;

class VirtualCamera : public Component {
  M3D_TYPE(VirtualCamera, Component)

 public:
  static void Describe(TypeBuilder<VirtualCamera>& type);

  int priority = 10;
  Ref<SceneObject> follow;       // none: the camera stays at its own transform's position
  Ref<SceneObject> lookAt;       // none: the camera keeps its own transform's rotation
  glm::vec3 followOffset{0.0f};  // metres, world axes, added to the follow target's position
  float fieldOfView = 60.0f;     // vertical, degrees
  float damping = 0.0f;          // seconds; 0 jumps to the goal every update

  /// The state the brain shows for this camera: the last update's pose plus impulse offsets.
  const CameraPose& State() const { return shown_; }
  /// Moves the state towards its goal by `deltaTime` seconds (0: re-reads the goal without moving
  /// a damped state). Called by the brain; callable by tools.
  void UpdateState(float deltaTime);

  /// True once an update has set a state that the next update may damp from.
  bool PreviousStateIsValid() const { return previousStateValid_; }
  /// Clearing the flag makes the next update ignore the previous state: no damping carries over.
  void SetPreviousStateIsValid(bool valid) { previousStateValid_ = valid; }

  /// Rises with every activation; the brain prefers the highest among equal priorities.
  std::uint64_t ActivationOrder() const { return activationOrder_; }
  /// The brain that would show this camera (the first enabled brain of its world), or null.
  CameraBrain* FindTargetBrain() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraPose Goal() const;

  CameraPose state_;  // damped, without impulses
  CameraPose shown_;  // state_ plus impulse offsets
  bool previousStateValid_ = false;
  std::uint64_t activationOrder_ = 0;
};

}  // namespace engine
