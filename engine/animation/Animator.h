// The animator: plays an AnimatorController on its object's hierarchy.
//
// Each frame, in the frame's animation stage (after routines, before OnLateUpdate), an enabled
// animator first takes the first transition whose condition holds, then advances its state's time
// by the game's delta time x `speed` x the state's speed and poses the hierarchy from the state's
// clip (looping clips wrap, others hold their last pose). During a transition's fade the pose moves
// from what the previous state left towards the new state's pose. Parameters start at the
// controller's defaults when the animator is enabled the first time; setting a parameter that the
// controller does not have logs a warning and changes nothing. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Transform;

class Animator : public Component {
  M3D_TYPE(Animator, Component)

 public:
  static void Describe(TypeBuilder<Animator>& type);

  std::shared_ptr<AnimatorController> controller;
  float speed = 1.0f;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  /// Sets a trigger: it stays set until a transition uses it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// Jumps to the state at its start, without a fade; an unknown name logs a warning.
  void Play(std::string_view state);
  /// The name of the state playing ("" without a controller).
  std::string CurrentState() const;
  /// Seconds spent in the current state (scaled by the speeds).
  float StateTime() const { return time_; }

  /// Advances by `deltaTime` seconds and poses the hierarchy; the animation stage calls it.
  void Advance(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsureParameters();
  int ParameterIndex(std::string_view name, const char* caller) const;
  bool ConditionHolds(const AnimatorTransition& t) const;
  void Enter(int state, float fade);
  void Pose(int state, float time, float weight);
  Transform* FindTarget(const std::string& path);

  std::vector<float> values_;  // one per controller parameter
  const AnimatorController* parametersFor_ = nullptr;
  int state_ = -1;
  float time_ = 0.0f;
  int previous_ = -1;
  float previousTime_ = 0.0f;
  float fade_ = 0.0f;
  float fadeElapsed_ = 0.0f;
};

/// Makes the animator types known to data files.
void RegisterAnimationTypes();

}  // namespace engine
