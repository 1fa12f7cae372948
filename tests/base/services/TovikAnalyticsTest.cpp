/*
 * Pins the text form of level numbers and checks that the dummy analytics object can be driven
 * through the TovikAnalytics interface. The first test walks a table of numbers; the second has no
 * expectations and passes when the calls simply return.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "base/services/TovikAnalyticsDummy.h"

namespace {

using Tovik::Base::TovikAnalytics;

TEST(AnalyticsLevelNames, TheNameIsLevelUnderscoreAndThePlainDecimalNumber) {
  struct Case {
    const char* name;
    int level;
    const char* expected;
  };
  const Case cases[] = {
      {"one digit", 7, "Level_7"},
      {"two digits, no padding", 12, "Level_12"},
      {"zero", 0, "Level_0"},
      {"negative", -1, "Level_-1"},
      {"largest", INT_MAX, "Level_2147483647"},
      {"smallest", INT_MIN, "Level_-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TovikAnalytics::LevelToString(c.level), c.expected);
  }
}

TEST(AnalyticsDummy, AcceptsEveryReportThroughTheInterface) {
  // Held by the base type, so the one- and two-argument forms of the level calls must both be
  // reachable through TovikAnalytics.
  std::unique_ptr<TovikAnalytics> analytics = std::make_unique<Tovik::Base::TovikAnalyticsDummy>();
  analytics->OnLevelStarted(1);
  analytics->OnLevelCompleted(1);
  analytics->OnLevelCompleted(1, 300);
  analytics->OnLevelFailed(2);
  analytics->OnLevelFailed(2, 10);
  analytics->TrackDesignEvent("tutorial:done", 1.5f);
}

}  // namespace
