// FingerBacking: a marker for a collider that backs a selectable without standing in front of others.
//
// A collider whose own object carries it (an invisible box that gives an object a body where it
// shows little of itself) is found by a finger's ray only when nothing more solid lies behind it
// on that ray: the ray passes through it to the next collider that stands for a selectable, and
// falls back to the backing collider when the next solid collider stands for none (the floor) or
// there is none. Other ray casts see it as any collider.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class FingerBacking : public Component {
  M3D_TYPE(FingerBacking, Component)
};

}  // namespace engine
