// Components: the behaviour and data attached to a scene object.
//
// Lifecycle, for each component (the frame loop in World.cpp is the one place that runs it):
//   created   OnCreate()     once, when its object is first active in a scene (at scene load, at
//                            instantiation, at AddComponent, or at the object's first activation).
//                            When a hierarchy enters the world, every component of it is created
//                            before any of them is enabled; parents before children, components in
//                            their order on the object.
//   enabled   OnEnable()     whenever it becomes active and enabled (right after creation, and again
//                            after each disable).
//   started   OnStart()      exactly once, at the start of the first frame after its first enable,
//                            before its first OnPhysicsStep or OnUpdate.
//   per step  OnPhysicsStep() once per fixed physics step (0.02 s of game time), before the physics
//                            world steps.
//   per frame OnUpdate(), then routines, tweens, particles and animators, then OnLateUpdate().
//   disabled  OnDisable()    when the component is disabled, its object deactivated, or before it is
//                            destroyed.
//   destroyed OnDestroy()    at the end of the frame in which Destroy() was asked (children before
//                            their parent; only for components that were created).
// Plus OnAppPause(bool), OnAppQuit() and OnParticleHit(SceneObject&). The per-frame hooks run in the
// order in which components were enabled. A component added or enabled during a frame gets none
// of them (OnPhysicsStep, OnUpdate, OnLateUpdate) in that frame. The engine calls the non-virtual
// entry points (Invoke...), which check the state and then call the hook; components override the
// hooks.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class SceneObject;
class Transform;
class World;

class Component : public Object {
  M3D_TYPE(Component, Object)

 public:
  static constexpr TypeKind kKind = TypeKind::Component;

  static void Describe(TypeBuilder<Component>& type);

  Component() = default;
  ~Component() override;

  /// The object this component is attached to (it owns the component).
  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  /// Enables or disables the component; OnEnable/OnDisable follow at once when its object is active.
  void SetEnabled(bool enabled);
  /// Enabled, created, and its object active in the hierarchy: the component receives per-frame hooks.
  bool IsActiveAndEnabled() const { return live_; }
  bool IsCreated() const { return created_; }
  bool IsDestroyQueued() const { return destroyQueued_; }

  /// Starts a routine owned by this component; it runs at once up to its first wait. Fails (with
  /// an error) when the component is not active and enabled. Ends when the component is destroyed
  /// or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  /// Ends a routine of this component; nothing happens when it has already ended.
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Entry points called by the engine.
  void InvokePhysicsStep();
  void InvokeUpdate();
  void InvokeLateUpdate();
  void InvokeAppPause(bool paused) { OnAppPause(paused); }
  void InvokeAppQuit() { OnAppQuit(); }
  void InvokeParticleHit(SceneObject& particleSystemObject) { OnParticleHit(particleSystemObject); }

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnParticleHit(SceneObject& /*particleSystemObject*/) {}

 private:
  friend class SceneObject;
  friend class World;

  SceneObject* owner_ = nullptr;
  World* routineWorld_ = nullptr;  // where its routines run, once it has started one
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool destroyed_ = false;  // OnDestroy has run
  std::size_t liveIndex_ = 0;  // place in the world's list of live components
  std::uint64_t enabledInFrame_ = 0;  // the frame of its last enable (0: enabled between frames)
};

}  // namespace engine
