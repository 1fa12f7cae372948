// TovikGlobal: a data asset reached as TovikGlobal::Instance().
//
// A loaded TovikGlobal registers itself if none is registered yet. The lookup searches every
// loaded object of the class, assets included, with the messages of the Singleton lookup.
#pragma once

#include "engine/core/DataAsset.h"

namespace Tovik::Base {

class TovikGlobal : public engine::DataAsset {
  M3D_TYPE(TovikGlobal, engine::DataAsset)

 public:
  /// The registered asset, looked up among the loaded assets when none is; may be null.
  static TovikGlobal* Instance();
  void OnLoad() override;

 private:
  static engine::Ref<TovikGlobal> instance_;
};

}  // namespace Tovik::Base
