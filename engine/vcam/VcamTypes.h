// Registration of the virtual-camera components with the engine's field registry, so that scene
// files can name them ("type": "VirtualCamera"). Call it once at start-up, before the first scene
// loads; calling it again is harmless.
#pragma once

namespace engine {

/// Registers VirtualCamera, CameraBrain, ImpulseSource and ImpulseListener by name.
void RegisterVirtualCameraTypes();

}  // namespace engine
