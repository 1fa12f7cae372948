// Registration of the runner library's classes with the engine's field registry, so that scene
// files can name them ("type": "SegmentPositioner"). Call it once at start-up, before the first
// scene loads; calling it again is harmless.
#pragma once

namespace Tovik::Runner {

/// Registers SegmentPositioner by name.
void RegisterRunnerTypes();

}  // namespace Tovik::Runner
