/*
 * Makes Follow known to the type registry under its own name.
 */
#include "base/trail/TrailTypes.h"

#include "base/trail/Follow.h"
#include "engine/core/TypeInfo.h"

namespace Tovik::Base {

void RegisterTrailTypes() { engine::TypeRegistry::Register<Follow>(); }

}  // namespace Tovik::Base
