#include "base/singletons/TovikGlobal.h"

#include "base/singletons/Singleton.h"
#include "engine/assets/Assets.h"

namespace Tovik::Base {

engine::Ref<TovikGlobal> TovikGlobal::instance_;

void TovikGlobal::OnLoad() {
  if (!instance_.Get()) instance_ = engine::Ref<TovikGlobal>(this);
}

TovikGlobal* TovikGlobal::Instance() {
  if (TovikGlobal* registered = instance_.Get()) return registered;
  std::vector<TovikGlobal*> found;
  if (engine::Assets* assets = engine::Assets::Current()) {
    for (const auto& asset : assets->LoadedAssets<TovikGlobal>()) found.push_back(asset.get());
  }
  // Assets live in no scene, so there is nothing to mark as surviving scene loads.
  TovikGlobal* first = detail::PickSingleton(found, " among the loaded assets");
  if (first) instance_ = engine::Ref<TovikGlobal>(first);
  return first;
}

}  // namespace Tovik::Base
