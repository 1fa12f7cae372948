// The do-nothing analytics service, so that the game runs without an analytics back end: every
// report is accepted and dropped.
#pragma once

#include <string_view>

#include "base/services/TovikAnalytics.h"

namespace Tovik::Base {

class TovikAnalyticsDummy : public TovikAnalytics {
 public:
  /// Does nothing.
  void OnLevelStarted(int /*level*/) override {}
  /// Does nothing.
  void OnLevelCompleted(int /*level*/) override {}
  /// Does nothing.
  void OnLevelCompleted(int /*level*/, int /*score*/) override {}
  /// Does nothing.
  void OnLevelFailed(int /*level*/) override {}
  /// Does nothing.
  void OnLevelFailed(int /*level*/, int /*score*/) override {}
  /// Does nothing.
  void TrackDesignEvent(std::string_view /*eventName*/, float /*eventValue*/) override {}
};

}  // namespace Tovik::Base
