/*
 * Makes the shake list reachable by name for asset files.
 */
#include "base/cameras/CameraShakeCollection.h"

namespace Tovik::Base {

void CameraShakeCollection::Describe(engine::TypeBuilder<CameraShakeCollection>& type) {
  type.Field("shakes", &CameraShakeCollection::shakes);
}

}  // namespace Tovik::Base
