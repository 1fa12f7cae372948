// Advances the enabled animators of a world in the frame's animation stage, in enable order.
#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace engine {

class AnimatorRunner : public WorldService {
 public:
  explicit AnimatorRunner(World& world);
  ~AnimatorRunner() override;

  void Add(Animator& animator) { animators_.push_back(Ref<Animator>(&animator)); }
  void Remove(Animator& animator);

 private:
  void Run();

  World& world_;
  int hook_ = 0;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
