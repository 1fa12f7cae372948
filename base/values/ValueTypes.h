// Registration of the observable value classes with the engine's field registry, so that asset
// and scene files can name them ("type": "IntValue", "type": "IntValueListener"). Call it once at
// start-up, before the first scene loads; calling it again is harmless.
#pragma once

namespace Tovik::Base {

/// Registers every typed value asset and value listener class by name.
void RegisterValueTypes();

}  // namespace Tovik::Base
