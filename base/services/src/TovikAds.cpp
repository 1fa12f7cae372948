/*
 * Stores the pacing values for interstitials. Both single-measure setters go through the
 * four-value one, so each call replaces all four fields.
 */
#include "base/services/TovikAds.h"

namespace Tovik::Base {

void TovikAds::UseLevelBasedISInterval(int levels, int cooldownFromRV) {
  SetISIntervalAndRvCooldown(levels, cooldownFromRV, 0, 0);
}

void TovikAds::UseTimeBasedISInterval(int seconds, int cooldownFromRV) {
  // For example, (60, 20) leaves the level fields at 0 and 0 and the seconds fields at 60 and 20.
  SetISIntervalAndRvCooldown(0, 0, seconds, cooldownFromRV);
}

void TovikAds::SetISIntervalAndRvCooldown(int levels, int levelCooldown, int second, int secondsCooldown) {
  iSIntervalLevels = levels;
  rVCooldownLevels = levelCooldown;
  iSIntervalSeconds = second;
  rVCooldownSeconds = secondsCooldown;
}

}  // namespace Tovik::Base
