// An animation clip: keyframed curves that move, turn and size objects of a hierarchy over time.
//
// A clip is a data asset:
//   {"type": "AnimationClip", "loop": true, "tracks": [
//      {"path": "Hand/Finger", "property": "rotation", "x": [[0, 0], [0.5, 30]], "y": [], "z": []}]}
// A track's path names a descendant of the animated object by child names separated by "/" ("" is
// the animated object itself). Each track drives one local property: position (metres), rotation
// (Euler degrees) or scale; an empty curve leaves that axis as it is. The clip's length is its
// `length` field, or the time of its last key when that is 0. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/FieldTraits.h"
#include "engine/curves/CurveFields.h"

namespace engine {

/// The local property of a transform that a track drives.
enum class AnimatedProperty { Position, Rotation, Scale };

template <>
struct EnumNames<AnimatedProperty> {
  static std::vector<std::string_view> Names() { return {"position", "rotation", "scale"}; }
};

struct AnimationTrack {
  M3D_RECORD(AnimationTrack)
  static void Describe(TypeBuilder<AnimationTrack>& type);
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  Curve x, y, z;
};

class AnimationClip : public DataAsset {
  M3D_TYPE(AnimationClip, DataAsset)

 public:
  static void Describe(TypeBuilder<AnimationClip>& type);

  float length = 0.0f;  // seconds; 0: up to the last key
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  /// The clip's length in seconds (see the header comment).
  float Length() const;
};

}  // namespace engine
