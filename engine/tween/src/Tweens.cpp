/*
 * Makes tweens of transforms, rotations and values behind a getter and setter, and passes them to
 * the current world's runner. Each factory wraps its change in a TweenValue and gets back a
 * handle, or an empty one, with an error logged, when there is no world. The runner calls Capture
 * when the tween starts, not when it is made, and then Apply with a progress that can pass 1 in
 * incremental loops.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/src/TweenRecord.h"

namespace engine::Tweens {
namespace {

// In double, so that the end of the change lands on the goal itself.
float Lerp(float a, float b, double p) { return static_cast<float>(a + (static_cast<double>(b) - a) * p); }

// Progress is not clamped, so that incremental loops carry on past the goal: from 1 to 3, a
// progress of 2.5 gives 1 + 2 * 2.5 = 6.
template <glm::length_t N>
glm::vec<N, float> Lerp(glm::vec<N, float> a, glm::vec<N, float> b, double p) {
  glm::vec<N, double> from(a), to(b);
  return glm::vec<N, float>(from + (to - from) * p);
}

// Picks both what is read and what is written, so a new entry needs a case in Read and in Apply.
enum class Channel { Position, LocalPosition, LocalScale };

class TransformValue final : public detail::TweenValue {
 public:
  TransformValue(SceneObject& target, Channel channel, glm::vec3 to)
      : target_(&target), channel_(channel), to_(to) {}

  void Capture() override {
    if (SceneObject* o = target_.Get()) from_ = Read(o->GetTransform());
  }

  void Apply(double progress) override {
    SceneObject* o = target_.Get();
    if (!o) return;
    glm::vec3 v = Lerp(from_, to_, progress);
    Transform& t = o->GetTransform();
    switch (channel_) {
      case Channel::Position:
        t.SetPosition(v);
        break;
      case Channel::LocalPosition:
        t.SetLocalPosition(v);
        break;
      case Channel::LocalScale:
        t.SetLocalScale(v);
        break;
    }
  }

 private:
  glm::vec3 Read(const Transform& t) const {
    switch (channel_) {
      case Channel::Position:
        return t.Position();
      case Channel::LocalPosition:
        return t.LocalPosition();
      case Channel::LocalScale:
        return t.LocalScale();
    }
    return {};
  }

  Ref<SceneObject> target_;
  Channel channel_;
  glm::vec3 from_{0.0f}, to_;
};

// A turn about one axis, so that any angle (past 360 degrees as well) can be played out.
class RotationValue final : public detail::TweenValue {
 public:
  // Towards a rotation, the shorter way.
  RotationValue(SceneObject& target, bool local, glm::quat goal)
      : target_(&target), local_(local), toGoal_(true), goal_(glm::normalize(goal)) {}
  // By an angle about an axis of the object's own frame.
  RotationValue(SceneObject& target, glm::vec3 axis, float degrees)
      : target_(&target), local_(true), toGoal_(false), axis_(axis), degrees_(degrees) {}

  void Capture() override {
    SceneObject* o = target_.Get();
    if (!o) return;
    from_ = local_ ? o->GetTransform().LocalRotation() : o->GetTransform().Rotation();
    if (!toGoal_) return;
    // The turn still to make, seen from the start rotation's own frame; this is why Apply
    // multiplies it on the right of from_.
    glm::quat d = glm::normalize(glm::inverse(from_) * goal_);
    // A quaternion and its negative are the same rotation, and the one with w >= 0 turns by at
    // most 180 degrees. A goal 270 degrees away has w = cos(135) = -0.707; negated, it becomes 90
    // degrees about the opposite axis.
    if (d.w < 0) d = -d;
    double s = std::sqrt(std::max(0.0, 1.0 - static_cast<double>(d.w) * d.w));
    // w is the cosine of half the angle. Rounding can take it just past 1, where acos would return
    // NaN, hence the clamp.
    degrees_ = glm::degrees(2.0 * std::acos(std::clamp(static_cast<double>(d.w), -1.0, 1.0)));
    // s is the sine of half the angle. Near 0 there is no turn and no usable axis, so a fixed one
    // avoids the division.
    axis_ = s > 1e-7 ? glm::vec3(d.x / s, d.y / s, d.z / s) : Math::Up;
  }

  void Apply(double progress) override {
    SceneObject* o = target_.Get();
    if (!o) return;
    glm::quat q;
    // At exactly one run the goal itself is set, free of the rounding in the angle and axis.
    if (toGoal_ && progress == 1.0) {
      q = goal_;
    } else {
      // Whole turns drop out before the angle becomes a float.
      double angle = std::fmod(degrees_ * progress, 360.0);
      // The turn is rebuilt from the start rotation at each call, so errors do not add up over the
      // frames. A spin of 720 degrees at progress 0.75 is at 540, which fmod brings down to 180.
      q = glm::normalize(from_ * Math::AngleAxis(static_cast<float>(angle), axis_));
    }
    if (local_) {
      o->GetTransform().SetLocalRotation(q);
    } else {
      o->GetTransform().SetRotation(q);
    }
  }

 private:
  Ref<SceneObject> target_;
  bool local_, toGoal_;
  glm::quat goal_{1.0f, 0.0f, 0.0f, 0.0f}, from_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 axis_{0.0f, 1.0f, 0.0f};
  double degrees_ = 0;
};

// Plays a change through the caller's functions: get_ is called at Capture, set_ at each Apply.
// Neither is tested for being empty here, and calling an empty std::function throws, so
// MakeFunction refuses those first. The runner checks the target, if there is one, before either
// call.
template <class V>
class FunctionValue final : public detail::TweenValue {
 public:
  FunctionValue(std::function<V()> get, std::function<void(V)> set, V to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}
  void Capture() override { from_ = get_(); }
  void Apply(double progress) override { set_(Lerp(from_, to_, progress)); }

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V from_{}, to_;
};

TweenRunner* RunnerFor(const char* caller) {
  World* world = World::Current();
  if (!world) {
    Log::Error(std::string(caller) + "(): there is no current world");
    return nullptr;
  }
  return &world->Service<TweenRunner>();
}

// The target goes in twice: the value object writes to it, and the runner watches it to end the
// tween once it is destroyed.
Tween MakeTransform(const char* caller, SceneObject& target, Channel channel, glm::vec3 to, float seconds) {
  TweenRunner* runner = RunnerFor(caller);
  if (!runner) return {};
  return runner->Make(std::make_unique<TransformValue>(target, channel, to), &target, seconds);
}

template <class V>
Tween MakeFunction(const char* caller, Object* target, std::function<V()> get, std::function<void(V)> set,
                   V to, float seconds) {
  if (!get || !set) {
    Log::Error(std::string(caller) + "(): both the getter and the setter are needed");
    return {};
  }
  TweenRunner* runner = RunnerFor(caller);
  if (!runner) return {};
  return runner->Make(std::make_unique<FunctionValue<V>>(std::move(get), std::move(set), to), target,
                      seconds);
}
}  // namespace

Tween Move(SceneObject& target, glm::vec3 to, float seconds) {
  return MakeTransform("Tweens::Move", target, Channel::Position, to, seconds);
}

Tween MoveLocal(SceneObject& target, glm::vec3 to, float seconds) {
  return MakeTransform("Tweens::MoveLocal", target, Channel::LocalPosition, to, seconds);
}

Tween Scale(SceneObject& target, glm::vec3 to, float seconds) {
  return MakeTransform("Tweens::Scale", target, Channel::LocalScale, to, seconds);
}

Tween Scale(SceneObject& target, float to, float seconds) {
  return MakeTransform("Tweens::Scale", target, Channel::LocalScale, glm::vec3(to), seconds);
}

Tween Rotate(SceneObject& target, glm::quat to, float seconds) {
  TweenRunner* runner = RunnerFor("Tweens::Rotate");
  if (!runner) return {};
  return runner->Make(std::make_unique<RotationValue>(target, false, to), &target, seconds);
}

Tween RotateLocal(SceneObject& target, glm::quat to, float seconds) {
  TweenRunner* runner = RunnerFor("Tweens::RotateLocal");
  if (!runner) return {};
  return runner->Make(std::make_unique<RotationValue>(target, true, to), &target, seconds);
}

// Turns by an angle instead of towards a goal, so 720 degrees plays as two full turns, where
// Rotate would take the shorter way. The axis is relative to the rotation the object has when the
// tween starts.
Tween Spin(SceneObject& target, glm::vec3 localAxis, float degrees, float seconds) {
  TweenRunner* runner = RunnerFor("Tweens::Spin");
  if (!runner) return {};
  return runner->Make(std::make_unique<RotationValue>(target, localAxis, degrees), &target, seconds);
}

// With a null target no object's destruction ends the tween through it, so whatever the functions
// use must live as long as the tween.
Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
            float seconds) {
  return MakeFunction<float>("Tweens::Float", target, std::move(get), std::move(set), to, seconds);
}

Tween Vector3(Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
              glm::vec3 to, float seconds) {
  return MakeFunction<glm::vec3>("Tweens::Vector3", target, std::move(get), std::move(set), to, seconds);
}

Tween Vector4(Object* target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
              glm::vec4 to, float seconds) {
  return MakeFunction<glm::vec4>("Tweens::Vector4", target, std::move(get), std::move(set), to, seconds);
}

Sequence NewSequence() {
  TweenRunner* runner = RunnerFor("Tweens::NewSequence");
  if (!runner) return {};
  return runner->MakeSequence();
}

// Goes through Current instead of RunnerFor, so having no world is not logged as an error; there
// is simply nothing to kill.
void KillAll() {
  if (TweenRunner* runner = TweenRunner::Current()) runner->KillAll();
}

std::size_t ActiveCount() {
  TweenRunner* runner = TweenRunner::Current();
  return runner ? runner->ActiveCount() : 0;
}

}  // namespace engine::Tweens
