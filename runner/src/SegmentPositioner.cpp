/*
 * Names the two placement numbers for the registry, so scene data can set them.
 */
#include "runner/SegmentPositioner.h"

namespace Tovik::Runner {

void SegmentPositioner::Describe(engine::TypeBuilder<SegmentPositioner>& type) {
  type.Field("position", &SegmentPositioner::position);
  type.Field("x", &SegmentPositioner::x);
}

}  // namespace Tovik::Runner
