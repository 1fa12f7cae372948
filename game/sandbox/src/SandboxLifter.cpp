/*
 * Each finger that goes down casts a ray from the main camera and gives the body it hits an upward
 * push.
 */
#include "game/sandbox/SandboxLifter.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

void SandboxLifter::Describe(engine::TypeBuilder<SandboxLifter>& type) {
  type.Field("liftSpeed", &SandboxLifter::liftSpeed).Range(0.0f, 50.0f);
}

void SandboxLifter::OnUpdate() {
  engine::Camera* camera = engine::Camera::Main();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  if (!camera || !physics) return;
  for (const engine::InputFinger& finger : engine::Input::Fingers()) {
    // Only the frame of the press counts, so holding a finger down lifts once.
    if (!finger.downThisFrame) continue;
    engine::RayHit hit;
    if (!physics->RayCast(camera->ScreenPointToRay(finger.position), hit) || !hit.body || hit.body->IsKinematic()) {
      continue;
    }
    hit.body->WakeUp();
    // A velocity change ignores mass: at 4.5, a body falling at 2 m/s ends up rising at 2.5.
    hit.body->AddForce({0.0f, liftSpeed, 0.0f}, engine::ForceMode::VelocityChange);
    ++lifted;
  }
}

void RegisterSandboxTypes() { engine::TypeRegistry::Register<SandboxLifter>(); }
