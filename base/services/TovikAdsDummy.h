// The do-nothing advertising service, so that the game runs without an advertising back end: a
// rewarded video is always ready and always succeeds, an interstitial is done at once, banners
// and suggestions do nothing. Callbacks are called before the call returns; a callback that is
// not given is skipped. It never raises OnRewardVideoReadyChanged.
#pragma once

#include <string_view>

#include "base/services/TovikAds.h"

namespace Tovik::Base {

class TovikAdsDummy : public TovikAds {
 public:
  /// Does nothing.
  void ShowBanner(std::string_view /*placement*/) override {}
  /// Does nothing.
  void HideBanner() override {}
  /// Calls `doneCallback` at once.
  void ShowInterstitial(int level, std::string_view placement, Callback doneCallback) override;
  /// Always true.
  bool IsRewardedVideoReady() override { return true; }
  /// Does nothing.
  void SuggestRewardedVideo(std::string_view /*placement*/) override {}
  /// Calls `successCallback` at once, never `failCallback`.
  void ShowRewardVideo(std::string_view placement, Callback successCallback, Callback failCallback) override;
};

}  // namespace Tovik::Base
