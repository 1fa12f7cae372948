// Registration of the game's camera components with the engine's field registry, so that scene
// files can name them ("type": "CameraSystem", "CameraDirector", "OrbitCamera"). Call it once at start-up, before the
// first scene loads; calling it again is harmless. It registers the engine's virtual-camera
// components as well, which the camera system's scenes hold.
#pragma once

/// Registers CameraSystem, CameraDirector and OrbitCamera (and the engine's virtual-camera types).
void RegisterCameraTypes();
