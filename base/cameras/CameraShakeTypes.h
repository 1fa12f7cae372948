// Registration of the camera shakes with the engine's field registry, so that scene and asset files
// can name them ("type": "SimpleCameraShakeManager", "CameraShakeCollection"). Call it once at
// start-up, before the first scene loads; calling it again is harmless. It registers the
// virtual-camera components the shakes need as well.
#pragma once

namespace Tovik::Base {

/// Registers SimpleCameraShakeManager and CameraShakeCollection (and the engine's impulse types).
void RegisterCameraShakeTypes();

}  // namespace Tovik::Base
