/*
 * Runs a controller as a state machine: it keeps the parameter values, picks transitions and
 * writes the pose of the current state, blended with the one fading out, into the transforms of
 * the object and its descendants. Once enabled, the animator is advanced each frame by the world's
 * AnimatorRunner. The state indices and values_ only make sense for one controller, so the
 * setters, Play and Advance begin with EnsureParameters, which resets them when the controller has
 * changed.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <string>

#include "engine/animation/src/AnimatorRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

// The state survives OnDisable, so an animator enabled again goes on from where it stopped. A
// default name that no state has falls back to state 0.
void Animator::OnEnable() {
  EnsureParameters();
  if (state_ < 0 && controller && !controller->states.empty()) {
    int first = controller->FindState(controller->defaultState);
    Enter(first < 0 ? 0 : first, 0.0f);
  }
  if (World* world = Owner().GetWorld()) world->Service<AnimatorRunner>().Add(*this);
}

void Animator::OnDisable() {
  if (World* world = Owner().GetWorld()) {
    if (AnimatorRunner* runner = world->FindService<AnimatorRunner>()) runner->Remove(*this);
  }
}

// Another controller drops all values and the current state; with state_ at -1 the next Advance
// enters the new default.
void Animator::EnsureParameters() {
  if (parametersFor_ == controller.get()) return;
  parametersFor_ = controller.get();
  values_.clear();
  state_ = previous_ = -1;
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters) values_.push_back(p.defaultValue);
}

// The check against values_ is for the getters, which are const and cannot call EnsureParameters:
// until the values are filled, a valid controller index can lie past their end.
int Animator::ParameterIndex(std::string_view name, const char* caller) const {
  int index = controller ? controller->FindParameter(name) : -1;
  if (index < 0 || index >= static_cast<int>(values_.size())) {
    Log::Warning(std::string("Animator::") + caller + "(): no parameter named \"" + std::string(name) + "\" on " +
                 Owner().Name());
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  EnsureParameters();
  if (int i = ParameterIndex(name, "SetBool"); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  int i = ParameterIndex(name, "GetBool");
  return i >= 0 && values_[i] != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  EnsureParameters();
  if (int i = ParameterIndex(name, "SetFloat"); i >= 0) values_[i] = value;
}

float Animator::GetFloat(std::string_view name) const {
  int i = ParameterIndex(name, "GetFloat");
  return i >= 0 ? values_[i] : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  EnsureParameters();
  if (int i = ParameterIndex(name, "SetTrigger"); i >= 0) values_[i] = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  EnsureParameters();
  if (int i = ParameterIndex(name, "ResetTrigger"); i >= 0) values_[i] = 0.0f;
}

void Animator::Play(std::string_view state) {
  EnsureParameters();
  int index = controller ? controller->FindState(state) : -1;
  if (index < 0) {
    Log::Warning("Animator::Play(): no state named \"" + std::string(state) + "\" on " + Owner().Name());
    return;
  }
  Enter(index, 0.0f);
}

std::string Animator::CurrentState() const {
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return {};
  return controller->states[state_].name;
}

// An unknown parameter never satisfies a condition, so Advance can index the controller's
// parameters unchecked once this has returned true.
bool Animator::ConditionHolds(const AnimatorTransition& t) const {
  int i = controller->FindParameter(t.parameter);
  if (i < 0 || i >= static_cast<int>(values_.size())) return false;
  const float v = values_[i];
  switch (t.condition) {
    case AnimatorCondition::True: return v != 0.0f;
    case AnimatorCondition::False: return v == 0.0f;
    case AnimatorCondition::Greater: return v > t.threshold;
    case AnimatorCondition::Less: return v < t.threshold;
  }
  return false;
}

// The old state and its time must be saved before they are overwritten. A fade of 0 leaves no
// previous state, which also cuts short a fade still under way.
void Animator::Enter(int state, float fade) {
  previous_ = fade > 0.0f ? state_ : -1;
  previousTime_ = time_;
  state_ = state;
  time_ = 0.0f;
  fade_ = fade;
  fadeElapsed_ = 0.0f;
}

void Animator::Advance(float deltaTime) {
  EnsureParameters();
  if (!controller || controller->states.empty()) return;
  if (state_ < 0) Enter(std::max(0, controller->FindState(controller->defaultState)), 0.0f);
  for (const AnimatorTransition& t : controller->transitions) {
    const int target = controller->FindState(t.to);
    // A target already playing is passed over before its condition is tested, so it does not
    // restart and its trigger stays set.
    if (target < 0 || target == state_) continue;
    if (!t.from.empty() && t.from != controller->states[state_].name) continue;
    if (!ConditionHolds(t)) continue;
    const int parameter = controller->FindParameter(t.parameter);
    if (controller->parameters[parameter].kind == AnimatorParameterKind::Trigger) values_[parameter] = 0.0f;
    Enter(target, t.fade);
    break;
  }
  // The fade follows the animator's speed but not the state's. With fade 0.5, deltaTime 0.1 and
  // speed 2, step is 0.2: the new state's weight is 0.4, then 0.8, and in the third frame 0.6
  // passes 0.5 and the old state is dropped.
  const float step = deltaTime * speed;
  time_ += step * controller->states[state_].speed;
  if (previous_ >= 0) {
    previousTime_ += step * controller->states[previous_].speed;
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fade_) previous_ = -1;
  }
  if (previous_ >= 0) {
    // Pose blends from whatever the transforms hold, so the old state goes first at full weight
    // and the new one is mixed over it.
    Pose(previous_, previousTime_, 1.0f);
    Pose(state_, time_, fadeElapsed_ / fade_);
  } else {
    Pose(state_, time_, 1.0f);
  }
}

void Animator::Pose(int state, float time, float weight) {
  const AnimationClip* clip = controller->states[state].clip.get();
  if (!clip) return;
  const float length = clip->Length();
  float t = time;
  // At time 5 a looping clip of length 2 is sampled at 1, any other at 2. Length 0 is kept away
  // from fmod, which would give NaN.
  if (length > 0.0f) t = clip->loop ? std::fmod(std::max(time, 0.0f), length) : std::min(time, length);
  for (const AnimationTrack& track : clip->tracks) {
    Transform* target = FindTarget(track.path);
    if (!target) continue;
    glm::vec3 now = track.property == AnimatedProperty::Position ? target->LocalPosition()
                    : track.property == AnimatedProperty::Scale  ? target->LocalScale()
                                                                 : target->LocalEulerAngles();
    glm::vec3 posed = now;
    if (track.x.KeyCount() > 0) posed.x = track.x.Evaluate(t);
    if (track.y.KeyCount() > 0) posed.y = track.y.Evaluate(t);
    if (track.z.KeyCount() > 0) posed.z = track.z.Evaluate(t);
    switch (track.property) {
      case AnimatedProperty::Position:
        target->SetLocalPosition(glm::mix(now, posed, weight));
        break;
      case AnimatedProperty::Scale:
        target->SetLocalScale(glm::mix(now, posed, weight));
        break;
      case AnimatedProperty::Rotation:
        // Blend rotations as rotations: Euler angles read back from a transform wrap.
        target->SetLocalRotation(glm::slerp(target->LocalRotation(), Math::FromEuler(posed), weight));
        break;
    }
  }
}

// Walks down one child name at a time: "Arm/Hand" finds Arm under the owner, then Hand under Arm.
// An empty path gives the owner itself, a missing name gives null, and the first of equally named
// siblings is used.
Transform* Animator::FindTarget(const std::string& path) {
  SceneObject* object = &Owner();
  std::size_t start = 0;
  while (object && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view name(path.data() + start, end - start);
    SceneObject* next = nullptr;
    for (const auto& child : object->Children()) {
      if (child->Name() == name) {
        next = child.get();
        break;
      }
    }
    object = next;
    start = end + 1;
  }
  return object ? &object->GetTransform() : nullptr;
}

}  // namespace engine
