// CameraShakeCollection: a data asset with an ordered list of named shake settings.
//
// Walking the collection walks `shakes` in list order (range-for works on the collection itself).
// Nothing in the game reads it; SimpleCameraShakeManager takes its shakes from impulse sources.
// Made as the asset-menu entry "Tovik/CameraShakeCollection" in the editor's terms: a JSON file
// whose type is "CameraShakeCollection".
#pragma once

#include <vector>

#include "base/cameras/ShakeConfig.h"
#include "engine/core/DataAsset.h"

namespace Tovik::Base {

class CameraShakeCollection : public engine::DataAsset {
  M3D_TYPE(CameraShakeCollection, engine::DataAsset)

 public:
  static void Describe(engine::TypeBuilder<CameraShakeCollection>& type);

  std::vector<ShakeConfig> shakes;

  /// The entries in list order.
  std::vector<ShakeConfig>::iterator begin() { return shakes.begin(); }
  std::vector<ShakeConfig>::iterator end() { return shakes.end(); }
  std::vector<ShakeConfig>::const_iterator begin() const { return shakes.begin(); }
  std::vector<ShakeConfig>::const_iterator end() const { return shakes.end(); }
};

}  // namespace Tovik::Base
