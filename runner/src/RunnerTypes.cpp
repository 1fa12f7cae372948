/*
 * Hands the runner's one component class to the type registry.
 */
#include "runner/RunnerTypes.h"

#include "engine/core/TypeInfo.h"
#include "runner/SegmentPositioner.h"

namespace Tovik::Runner {

void RegisterRunnerTypes() { engine::TypeRegistry::Register<SegmentPositioner>(); }

}  // namespace Tovik::Runner
