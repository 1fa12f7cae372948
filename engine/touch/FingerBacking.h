// FingerBacking: a marker for a collider that backs a selectable without standing in front of others.
//
// A collider whose own object carries it (an invisible box that gives an object a body where it
// shows little of itself) is found by a finger's ray only when nothing more solid lies behind it
// on that ray: the ray passes through it to the next collider that stands for a selectable, and
// falls back to the backing collider when the next solid collider stands for none (the floor) or
// there is none. Other ray casts see it as any collider, unless they pick through
// FingerBacking::Pick, as everything that stands in for a finger should (FingerSelector, and a
// game's probe for what lies under a dragged object), so that they all find the same thing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

class FingerBacking : public Component {
  M3D_TYPE(FingerBacking, Component)

 public:
  /// True when the collider's own object carries a FingerBacking.
  static bool Backs(const Collider& collider) {
    return collider.Owner().GetComponent<FingerBacking>() != nullptr;
  }

  /// The rule above, applied to ray hits offered nearest first: offer each hit's collider with
  /// what it stands for (null: nothing, such as the floor) until Offer returns true, then read
  /// Found(). Hits that the caller passes over (the dragged object itself) are simply not offered.
  /// Allocates nothing.
  template <class T>
  class Pick {
   public:
    /// Takes the next hit; true once the pick is decided (a solid collider was offered).
    bool Offer(const Collider& collider, T* standsFor) {
      if (Backs(collider)) {
        if (!backed_) backed_ = standsFor;
        return false;
      }
      found_ = standsFor ? standsFor : backed_;
      decided_ = true;
      return true;
    }
    /// What the finger finds: the first solid collider's stand-in, else the nearest backing one's.
    T* Found() const { return decided_ ? found_ : backed_; }

   private:
    T* backed_ = nullptr;
    T* found_ = nullptr;
    bool decided_ = false;
  };
};

}  // namespace engine
