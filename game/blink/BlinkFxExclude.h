// BlinkFxExclude: a marker. A renderer or UI image whose own object carries it never blinks; the
// object's descendants are not excluded by it.
#pragma once

#include "engine/core/Component.h"

class BlinkFxExclude : public engine::Component {
  M3D_TYPE(BlinkFxExclude, engine::Component)
};
