/*
 * Lists the fields of clips, controllers and animators under the names data files use, finds a
 * controller's states and parameters by name, and works out how long a clip lasts.
 * RegisterAnimationTypes must run before a controller file is loaded, since Assets::LoadAsset
 * looks up the file's "type" in that registry.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

#include <algorithm>

namespace engine {

void AnimationTrack::Describe(TypeBuilder<AnimationTrack>& type) {
  type.Field("path", &AnimationTrack::path);
  type.Field("property", &AnimationTrack::property);
  type.Field("x", &AnimationTrack::x);
  type.Field("y", &AnimationTrack::y);
  type.Field("z", &AnimationTrack::z);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
  type.Field("length", &AnimationClip::length).Range(0.0f, 3600.0f);
  type.Field("loop", &AnimationClip::loop);
  type.Field("tracks", &AnimationClip::tracks);
}

// A positive `length` wins over the keys, so a clip can run on past its last key or end before it.
// Otherwise the latest final key counts, which relies on each curve keeping its keys in time
// order: curves ending at 0.5 and 1.2 give 1.2. A clip without keys gives 0, and Animator::Pose
// then neither wraps nor clamps the time.
float AnimationClip::Length() const {
  if (length > 0.0f) return length;
  float last = 0.0f;
  for (const AnimationTrack& track : tracks) {
    for (const Curve* curve : {&track.x, &track.y, &track.z}) {
      if (curve->KeyCount() > 0) last = std::max(last, curve->Keys().back().time);
    }
  }
  return last;
}

void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& type) {
  type.Field("name", &AnimatorParameter::name);
  type.Field("kind", &AnimatorParameter::kind);
  type.Field("defaultValue", &AnimatorParameter::defaultValue);
}

void AnimatorStateInfo::Describe(TypeBuilder<AnimatorStateInfo>& type) {
  type.Field("name", &AnimatorStateInfo::name);
  type.Field("clip", &AnimatorStateInfo::clip);
  type.Field("speed", &AnimatorStateInfo::speed);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& type) {
  type.Field("from", &AnimatorTransition::from);
  type.Field("to", &AnimatorTransition::to);
  type.Field("parameter", &AnimatorTransition::parameter);
  type.Field("condition", &AnimatorTransition::condition);
  type.Field("threshold", &AnimatorTransition::threshold);
  type.Field("fade", &AnimatorTransition::fade).Range(0.0f, 60.0f);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
  type.Field("defaultState", &AnimatorController::defaultState);
  type.Field("parameters", &AnimatorController::parameters);
  type.Field("states", &AnimatorController::states);
  type.Field("transitions", &AnimatorController::transitions);
}

// The match is exact and the first of several equal names wins, so a later duplicate cannot be
// reached by name.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The index also addresses Animator::values_, which is filled in the order of this list.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::Describe(TypeBuilder<Animator>& type) {
  type.Field("controller", &Animator::controller);
  type.Field("speed", &Animator::speed);
}

void RegisterAnimationTypes() {
  TypeRegistry::Register<AnimationClip>();
  TypeRegistry::Register<AnimatorController>();
  TypeRegistry::Register<Animator>();
}

}  // namespace engine
