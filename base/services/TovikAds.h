// The advertising service: banners, interstitials (IS) and rewarded videos (RV), and the pacing
// settings that say how often interstitials may appear. This is the interface only; a build picks
// the concrete service (TovikAdsDummy when there is no back end).
//
// Pacing is measured either in levels or in seconds. A new service allows an interstitial every
// 30 s, with a cooldown of 30 s and of 1 level after a rewarded video, and no level interval.
// UseLevelBasedISInterval and UseTimeBasedISInterval each pick one measure and switch the other
// off (its two fields become 0); SetISIntervalAndRvCooldown sets all four. The settings stay until
// one of these three changes them. How they limit interstitials is the concrete service's choice,
// as is when it raises OnRewardVideoReadyChanged (the base class never does). A plain object, not
// a component; called on the main thread, though subscribing to the readiness event is safe from
// any thread.
#pragma once

#include <functional>
#include <string_view>

#include "base/services/ServiceEvent.h"

namespace Tovik::Base {

class TovikAds {
 public:
  using Callback = std::function<void()>;
  using ReadyChangedEvent = ServiceEvent<TovikAds, bool>;

  virtual ~TovikAds() = default;

  /// Shows the banner at a placement.
  virtual void ShowBanner(std::string_view placement) = 0;
  /// Hides the banner.
  virtual void HideBanner() = 0;
  /// Shows an interstitial; the service calls `doneCallback` (when given) once it is done with it.
  virtual void ShowInterstitial(int level, std::string_view placement, Callback doneCallback) = 0;
  /// Whether a rewarded video can be shown now.
  virtual bool IsRewardedVideoReady() = 0;
  /// Offers the player a rewarded video at a placement.
  virtual void SuggestRewardedVideo(std::string_view placement) = 0;
  /// Shows a rewarded video; the service calls `successCallback` when it succeeded and
  /// `failCallback` when it failed (each only when given).
  virtual void ShowRewardVideo(std::string_view placement, Callback successCallback,
                               Callback failCallback) = 0;
  /// Sets whether advertisements other than rewarded videos are shown.
  virtual void SetShowsNonRewardAds(bool showAds) { showsNonRewardAds_ = showAds; }

  /// Whether advertisements other than rewarded videos are shown (false at first).
  bool ShowsNonRewardAds() const { return showsNonRewardAds_; }
  /// Rewarded-video readiness changed; the argument is the new readiness.
  ReadyChangedEvent& OnRewardVideoReadyChanged() { return onRewardVideoReadyChanged_; }

  /// Paces interstitials by levels only: every `levels` levels, `cooldownFromRV` levels after a
  /// rewarded video; the seconds measure is switched off.
  void UseLevelBasedISInterval(int levels, int cooldownFromRV);
  /// Paces interstitials by time only: every `seconds` s, `cooldownFromRV` s after a rewarded
  /// video; the level measure is switched off.
  void UseTimeBasedISInterval(int seconds, int cooldownFromRV);
  /// Sets both measures: the level interval and cooldown, and the seconds interval and cooldown.
  void SetISIntervalAndRvCooldown(int levels, int levelCooldown, int second, int secondsCooldown);

 protected:
  /// Calls the readiness handlers with the new readiness (for concrete services).
  void RaiseRewardVideoReadyChanged(bool ready) const { onRewardVideoReadyChanged_.Raise(ready); }

  int iSIntervalSeconds = 30;  // interstitial interval in seconds
  int rVCooldownSeconds = 30;  // cooldown in seconds counted from a rewarded video
  int iSIntervalLevels = 0;    // interstitial interval in levels
  int rVCooldownLevels = 1;    // cooldown in levels counted from a rewarded video

 private:
  ReadyChangedEvent onRewardVideoReadyChanged_;
  bool showsNonRewardAds_ = false;
};

}  // namespace Tovik::Base
