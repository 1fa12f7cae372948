// Registration of the position trail with the engine's field registry, so that scene files can
// name it ("type": "Follow"). Call it once at start-up, before the first scene loads; calling it
// again is harmless.
#pragma once

namespace Tovik::Base {

/// Registers Follow by name.
void RegisterTrailTypes();

}  // namespace Tovik::Base
