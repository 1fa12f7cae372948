/*
 * Registers the camera and impulse component types with the type registry; the runner and the
 * channel are world services and are not registered here.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVirtualCameraTypes() {
  TypeRegistry::Register<VirtualCamera>();
  TypeRegistry::Register<CameraBrain>();
  TypeRegistry::Register<ImpulseSource>();
  TypeRegistry::Register<ImpulseListener>();
}

}  // namespace engine
