/*
 * Derives a goal pose from the follow and look-at targets, eases a kept state towards it and adds
 * impulse shake to a separate shown pose. Enabling and disabling add the camera to and remove it
 * from the world's CameraBrainRunner, which also supplies its target brain.
 */
#include "engine/vcam/VirtualCamera.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraBrainRunner.h"
#include "engine/vcam/ImpulseListener.h"

namespace engine {
namespace {
// Shared by the cameras of all worlds, so a camera enabled later gets a higher order, also when it
// is enabled again.
std::uint64_t nextActivation = 1;
}  // namespace

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& type) {
  type.Field("priority", &VirtualCamera::priority);
  type.Field("follow", &VirtualCamera::follow);
  type.Field("lookAt", &VirtualCamera::lookAt);
  type.Field("followOffset", &VirtualCamera::followOffset);
  type.Field("fieldOfView", &VirtualCamera::fieldOfView).Range(1.0f, 179.0f);
  type.Field("damping", &VirtualCamera::damping).Range(0.0f, 60.0f);
}

CameraPose VirtualCamera::Goal() const {
  const Transform& own = GetTransform();
  CameraPose goal;
  SceneObject* followed = follow.Get();
  // The offset is added along world axes and does not turn with the followed object.
  goal.position = followed ? followed->GetTransform().Position() + followOffset : own.Position();
  goal.rotation = own.Rotation();
  if (SceneObject* looked = lookAt.Get()) {
    // Measured from the goal position, so that has to be settled first.
    const glm::vec3 towards = looked->GetTransform().Position() - goal.position;
    // A target on the camera itself gives no direction: keep the transform's rotation then.
    if (glm::dot(towards, towards) > 1e-12f) goal.rotation = Math::LookRotation(towards);
  }
  goal.fieldOfView = fieldOfView;
  return goal;
}

void VirtualCamera::UpdateState(float deltaTime) {
  const CameraPose goal = Goal();
  if (previousStateValid_ && damping > 0.0f) {
    // Exponential easing does not depend on the frame rate: with damping 0.5, one step of 0.5 s
    // covers about 63% of the way, and so do two steps of 0.25 s.
    const float share = deltaTime > 0.0f ? 1.0f - std::exp(-deltaTime / damping) : 0.0f;
    state_ = CameraPose::Lerp(state_, goal, share);
    // Undoes the blend for the field of view, which follows its field at once.
    state_.fieldOfView = goal.fieldOfView;
  } else {
    state_ = goal;
  }
  previousStateValid_ = true;
  // Shake goes into shown_ only; in state_ it would feed into the next frame's easing.
  shown_ = state_;
  if (const ImpulseListener* listener = Owner().GetComponent<ImpulseListener>()) {
    if (listener->Enabled()) shown_.position += listener->OffsetAt(state_.position);
  }
}

CameraBrain* VirtualCamera::FindTargetBrain() const {
  World* world = Owner().GetWorld();
  CameraBrainRunner* runner = world ? world->FindService<CameraBrainRunner>() : nullptr;
  if (!runner) return nullptr;
  return runner->FirstBrain();
}

void VirtualCamera::OnEnable() {
  activationOrder_ = nextActivation++;
  if (World* world = Owner().GetWorld()) world->Service<CameraBrainRunner>().Add(*this);
}

void VirtualCamera::OnDisable() {
  World* world = Owner().GetWorld();
  if (CameraBrainRunner* runner = world ? world->FindService<CameraBrainRunner>() : nullptr)
    runner->Remove(*this);
}

}  // namespace engine
