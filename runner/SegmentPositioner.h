// A segment positioner: two numbers set in data for game code that places an object along a
// segment of a track, `position` (where along the segment) and `x` (how far to the side). It has
// no behaviour of its own; what the numbers mean in units is up to the game code that reads them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Tovik::Runner {

class SegmentPositioner : public engine::Component {
  M3D_TYPE(SegmentPositioner, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<SegmentPositioner>& type);

  /// Where along the segment the object goes.
  float position = 0.0f;
  /// How far to the side of the segment the object goes.
  float x = 0.0f;
};

}  // namespace Tovik::Runner
