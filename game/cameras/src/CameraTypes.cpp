/*
 * Registers the engine's virtual camera types and then the game's three camera components, so that
 * the type registry knows them all.
 */
#include "game/cameras/CameraTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/vcam/VcamTypes.h"
#include "game/cameras/CameraDirector.h"
#include "game/cameras/CameraSystem.h"
#include "game/cameras/OrbitCamera.h"

void RegisterCameraTypes() {
  engine::RegisterVirtualCameraTypes();
  engine::TypeRegistry::Register<CameraSystem>();
  engine::TypeRegistry::Register<CameraDirector>();
  engine::TypeRegistry::Register<OrbitCamera>();
}
