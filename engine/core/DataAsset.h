// Data assets: shared tuning and content records loaded from JSON files under assets/.
//
// A data asset is loaded once per path and shared by everything that references it (so two
// references to one path are the same object); it lives while something holds it and the asset
// cache keeps every loaded asset until the cache is cleared. OnLoad() runs once, after its fields
// are read and before anyone receives it.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class DataAsset : public Object {
  M3D_TYPE(DataAsset, Object)

 public:
  static constexpr TypeKind kKind = TypeKind::DataAsset;

  /// The path it was loaded from, relative to the assets folder ("" for assets made in code).
  const std::string& AssetPath() const { return assetPath_; }
  void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

  /// Called once when the asset has been loaded (the asset's "enable").
  virtual void OnLoad() {}

 private:
  std::string assetPath_;
};

}  // namespace engine
