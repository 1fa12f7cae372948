// The analytics service: where the game reports level progress and design events. This is the
// interface only; a build picks the concrete service (TovikAnalyticsDummy when there is no back
// end). How a concrete service names and sends its events is its own affair; LevelToString gives
// level names of the form "Level_12". A plain object, not a component. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Tovik::Base {

class TovikAnalytics {
 public:
  virtual ~TovikAnalytics() = default;

  /// The player started the level of this number.
  virtual void OnLevelStarted(int level) = 0;
  /// The player finished the level of this number.
  virtual void OnLevelCompleted(int level) = 0;
  /// The player finished the level of this number with a score.
  virtual void OnLevelCompleted(int level, int score) = 0;
  /// The player failed the level of this number.
  virtual void OnLevelFailed(int level) = 0;
  /// The player failed the level of this number with a score.
  virtual void OnLevelFailed(int level, int score) = 0;
  /// A design event with a name and a value.
  virtual void TrackDesignEvent(std::string_view eventName, float eventValue) = 0;

  /// "Level_" followed by the number in plain decimal digits: 7 gives "Level_7", -1 "Level_-1".
  static std::string LevelToString(int level);
};

}  // namespace Tovik::Base
