#include "engine/animation/src/AnimatorRunner.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

AnimatorRunner::AnimatorRunner(World& world) : world_(world) {
  hook_ = world_.AddStageHook(FrameStage::Animators, [this] { Run(); });
}

AnimatorRunner::~AnimatorRunner() { world_.RemoveStageHook(hook_); }

void AnimatorRunner::Remove(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return a == &animator; });
}

void AnimatorRunner::Run() {
  const float delta = Time::DeltaTime();
  // An animator may be disabled by another's pose change only through game code, which runs
  // elsewhere; still, index rather than iterate, since Remove may run from a callback.
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* animator = animators_[i].Get();
    if (animator && animator->IsActiveAndEnabled()) animator->Advance(delta);
  }
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
