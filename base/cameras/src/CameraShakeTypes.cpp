/*
 * Registers the virtual-camera types first, then the manager and the collection, so the impulse
 * sources the manager collects are known too.
 */
#include "base/cameras/CameraShakeTypes.h"

#include "base/cameras/CameraShakeCollection.h"
#include "base/cameras/SimpleCameraShakeManager.h"
#include "engine/core/TypeInfo.h"
#include "engine/vcam/VcamTypes.h"

namespace Tovik::Base {

void RegisterCameraShakeTypes() {
  engine::RegisterVirtualCameraTypes();
  engine::TypeRegistry::Register<SimpleCameraShakeManager>();
  engine::TypeRegistry::Register<CameraShakeCollection>();
}

}  // namespace Tovik::Base
