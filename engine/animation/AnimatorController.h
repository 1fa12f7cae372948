// What an animator plays: named states, each a clip, and the transitions between them, driven by
// parameters that game code sets (a bool "Pressed", a float "Speed", a trigger "Jump").
//
// A controller is a data asset:
//   {"type": "AnimatorController", "defaultState": "Idle",
//    "parameters": [{"name": "Pressed", "kind": "bool"}],
//    "states": [{"name": "Idle", "clip": "animations/hand_idle.json"},
//               {"name": "Down", "clip": "animations/hand_down.json", "speed": 1}],
//    "transitions": [{"from": "Idle", "to": "Down", "parameter": "Pressed", "condition": "true", "fade": 0.1},
//                    {"from": "Down", "to": "Idle", "parameter": "Pressed", "condition": "false"}]}
// A transition whose `from` is empty starts from any state but its own target. Transitions are
// tried in list order once per frame; the first whose condition holds is taken (a trigger it uses
// is then reset). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterKind { Bool, Float, Trigger };
enum class AnimatorCondition { True, False, Greater, Less };

template <>
struct EnumNames<AnimatorParameterKind> {
  static std::vector<std::string_view> Names() { return {"bool", "float", "trigger"}; }
};
template <>
struct EnumNames<AnimatorCondition> {
  static std::vector<std::string_view> Names() { return {"true", "false", "greater", "less"}; }
};

struct AnimatorParameter {
  M3D_RECORD(AnimatorParameter)
  static void Describe(TypeBuilder<AnimatorParameter>& type);
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Bool;
  float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

struct AnimatorStateInfo {
  M3D_RECORD(AnimatorStateInfo)
  static void Describe(TypeBuilder<AnimatorStateInfo>& type);
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1.0f;
};

struct AnimatorTransition {
  M3D_RECORD(AnimatorTransition)
  static void Describe(TypeBuilder<AnimatorTransition>& type);
  std::string from;  // empty: any state
  std::string to;
  std::string parameter;
  AnimatorCondition condition = AnimatorCondition::True;
  float threshold = 0.0f;  // for Greater and Less
  float fade = 0.0f;       // seconds of cross-fade into the target state
};

class AnimatorController : public DataAsset {
  M3D_TYPE(AnimatorController, DataAsset)

 public:
  static void Describe(TypeBuilder<AnimatorController>& type);

  std::string defaultState;  // empty: the first state
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateInfo> states;
  std::vector<AnimatorTransition> transitions;

  /// The index of the state with that name, or -1.
  int FindState(std::string_view name) const;
  /// The index of the parameter with that name, or -1.
  int FindParameter(std::string_view name) const;
};

}  // namespace engine
