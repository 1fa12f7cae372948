// ConfettiHat: marks the object of a level that holds the level's confetti effect.
//
// The marker has no behaviour and no fields of its own. A level template keeps the marked object
// inactive, with the confetti particle system below it; when the level is done, the level finds
// the first ConfettiHat among its descendants (inactive ones included) and activates that object,
// which lets the effect play. The object stays active afterwards and goes with its level.
#pragma once

#include "engine/core/Component.h"

class ConfettiHat : public engine::Component {
  M3D_TYPE(ConfettiHat, engine::Component)
};
