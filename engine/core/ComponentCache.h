// ComponentCache: a lookup of components kept from frame to frame, done again only after the
// hierarchy changed.
//
// Code that needs the same list every frame (the canvases of the world, the items below a level)
// keeps a cache and asks it each frame. The cache repeats the lookup only when the world's
// HierarchyVersion() moved since the last one (objects made, destroyed, moved, turned active or
// inactive, components added or removed), when the question changed, or when it was asked outside
// a world; otherwise it hands back the list it has, without a walk or an allocation. Whether a
// component is enabled is not part of the lookup: check IsActiveAndEnabled() on what it returns.
// The list holds raw pointers, safe until the hierarchy changes; do not keep them across frames
// and do not ask the same cache again while iterating its list. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class ComponentCache {
 public:
  /// World::FindComponents<T>(mode).
  const std::vector<T*>& InWorld(const World& world, FindMode mode = FindMode::ActiveOnly) {
    if (!Fresh(&world, nullptr, static_cast<int>(mode))) world.FindComponents(found_, mode);
    return found_;
  }
  /// root.GetComponentsInChildren<T>(includeInactive).
  const std::vector<T*>& Below(const SceneObject& root, bool includeInactive = false) {
    if (!Fresh(root.GetWorld(), &root, includeInactive ? 1 : 0))
      root.GetComponentsInChildren(found_, includeInactive);
    return found_;
  }
  /// Forgets the list: the next call looks again.
  void Clear() { world_ = nullptr; }

 private:
  // True when the list answers this question; else remembers the question and returns false.
  bool Fresh(const World* world, const SceneObject* root, int mode) {
    const bool fresh =
        world && world == world_ && root == root_ && mode == mode_ && world->HierarchyVersion() == version_;
    world_ = world;
    root_ = root;
    mode_ = mode;
    version_ = world ? world->HierarchyVersion() : 0;
    return fresh;
  }

  const World* world_ = nullptr;
  const SceneObject* root_ = nullptr;
  int mode_ = 0;
  std::uint64_t version_ = 0;
  std::vector<T*> found_;
};

}  // namespace engine
