// Data assets: shared tuning and content records loaded from JSON files under assets/.
//
// A data asset is loaded once per path and shared by everything that references it (so two
// references to one path are the same object); it lives while something holds it and the asset
// cache keeps every loaded asset until the cache is cleared. OnLoad() runs once, after its fields
// are read and before anyone receives it. Each data asset also has a serial, the order in which
// data assets were made: it is never reused (an id's slot is) and, unlike an address, it is the
// same in two runs that make the same assets in the same order (a run and its replay), so work
// ordered by it goes the same way in both.
#pragma once

#include <cstdint>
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

  /// 1 for the first data asset made, then one more for each (copies included).
  std::uint64_t Serial() const { return serial_; }

 private:
  static std::uint64_t NextSerial() {
    static std::uint64_t last = 0;  // main thread only, as every object is made
    return ++last;
  }

  std::string assetPath_;
  std::uint64_t serial_ = NextSerial();
};

}  // namespace engine
