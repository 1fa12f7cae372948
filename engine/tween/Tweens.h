// Making tweens: moves, scales and turns of scene objects, and any value through a getter and a
// setter.
//
//   engine::Sequence s = engine::Tweens::NewSequence();
//   s.Append(engine::Tweens::Move(a, target, 0.24f).SetEase(engine::Ease::InCubic))
//    .Join(engine::Tweens::Move(b, target, 0.24f).SetEase(engine::Ease::InCubic));
//
// Each function makes a tween in the current world's runner, playing, with the default ease
// (out-quad), one loop and auto-kill on; its start value is read when it starts. The target is
// held as a weak handle: when it is destroyed the tween ends quietly. Without a current world
// the functions log an error and return an empty handle. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class SceneObject;

namespace Tweens {

/// Moves the object's world position to `to` (metres) in `seconds`.
Tween Move(SceneObject& target, glm::vec3 to, float seconds);
/// Moves the object's local position (relative to its parent) to `to`.
Tween MoveLocal(SceneObject& target, glm::vec3 to, float seconds);
/// Scales the object's local scale to `to`.
Tween Scale(SceneObject& target, glm::vec3 to, float seconds);
/// Scales the object's local scale to a uniform `to`.
Tween Scale(SceneObject& target, float to, float seconds);
/// Turns the object's world rotation to `to`, the shorter way.
Tween Rotate(SceneObject& target, glm::quat to, float seconds);
/// Turns the object's local rotation to `to`, the shorter way.
Tween RotateLocal(SceneObject& target, glm::quat to, float seconds);
/// Turns the object by `degrees` (any amount, also past 360, negative the other way) about an axis
/// of its own (local) frame, on top of the rotation it has when the tween starts.
Tween Spin(SceneObject& target, glm::vec3 localAxis, float degrees, float seconds);

/// Moves any float from `get()` (read at the start) to `to` through `set`. With a target, the
/// tween ends quietly when the target is destroyed; without one the functions must stay callable.
Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
            float seconds);
/// The same for a 3-vector.
Tween Vector3(Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
              glm::vec3 to, float seconds);
/// The same for a 4-vector (a colour, for instance).
Tween Vector4(Object* target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
              glm::vec4 to, float seconds);

/// An empty sequence, to be built at once (see Sequence.h).
Sequence NewSequence();

/// Kills every tween of the current world, without callbacks.
void KillAll();
/// How many tweens and sequences are alive in the current world, not counting the tweens inside
/// sequences.
std::size_t ActiveCount();

}  // namespace Tweens
}  // namespace engine
