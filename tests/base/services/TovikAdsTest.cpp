/*
 * Tests the ad service through its dummy: the pacing values, the flag for non-reward ads, the
 * callbacks and the readiness event. A subclass exposes the protected fields and the protected
 * raise, so the tests can compare all pacing values at once and announce readiness themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/services/TovikAdsDummy.h"

namespace {

using Tovik::Base::TovikAdsDummy;

// A snapshot of the four pacing values, seconds first and levels second. The expected values in
// the tests follow this order.
struct Pacing {
  int iSIntervalSeconds;
  int rVCooldownSeconds;
  int iSIntervalLevels;
  int rVCooldownLevels;
  bool operator==(const Pacing&) const = default;
};

// Lets a failed comparison print the values by name; without it the test library would show only
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Pacing& p) {
  return out << "{IS " << p.iSIntervalSeconds << " s, RV " << p.rVCooldownSeconds << " s, IS "
             << p.iSIntervalLevels << " levels, RV " << p.rVCooldownLevels << " levels}";
}

/// The dummy service with its pacing fields (visible to subclasses only) read out, and a way to
/// raise the readiness event as a concrete service would.
class InspectedAds : public TovikAdsDummy {
 public:
  Pacing Read() const { return {iSIntervalSeconds, rVCooldownSeconds, iSIntervalLevels, rVCooldownLevels}; }
  void Announce(bool ready) const { RaiseRewardVideoReadyChanged(ready); }
};

TEST(AdsPacing, ANewServiceAllowsAnInterstitialEveryThirtySecondsAndShowsNoNonRewardAds) {
  InspectedAds ads;
  EXPECT_EQ(ads.Read(), (Pacing{30, 30, 0, 1}));
  EXPECT_FALSE(ads.ShowsNonRewardAds());
}

// The zeros in the expected values show that a single-measure call clears the other measure, even
// one set just before: after 3 and 2 levels, the call with 60 and 45 seconds leaves {60, 45, 0,
// 0}. When both are set, levels are passed first, so the arguments 4, 5, 6, 7 read back as {6, 7,
// 4, 5}.
TEST(AdsPacing, EachPacingOperationSetsItsFieldsAndTheSingleMeasureOnesSwitchTheOtherOff) {
  struct Case {
    const char* name;
    std::function<void(InspectedAds&)> apply;
    Pacing expected;
  };
  const Case cases[] = {
      {"level based", [](InspectedAds& a) { a.UseLevelBasedISInterval(3, 2); }, {0, 0, 3, 2}},
      {"time based", [](InspectedAds& a) { a.UseTimeBasedISInterval(60, 45); }, {60, 45, 0, 0}},
      {"level then time based",
       [](InspectedAds& a) {
         a.UseLevelBasedISInterval(3, 2);
         a.UseTimeBasedISInterval(60, 45);
       },
       {60, 45, 0, 0}},
      {"time then level based",
       [](InspectedAds& a) {
         a.UseTimeBasedISInterval(60, 45);
         a.UseLevelBasedISInterval(3, 2);
       },
       {0, 0, 3, 2}},
      {"both measures, arguments in level then seconds order",
       [](InspectedAds& a) { a.SetISIntervalAndRvCooldown(4, 5, 6, 7); },
       {6, 7, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new service, so values from one cannot hide a field that the next fails to
    // set.
    InspectedAds ads;
    c.apply(ads);
    EXPECT_EQ(ads.Read(), c.expected);
  }
}

// The list is compared directly after each call, with nothing run in between, so a callback that
// came later would be missed. The fail callback is given as well, to show that it stays silent.
TEST(AdsDummy, CallbacksRunBeforeTheCallReturnsAndARewardedVideoNeverFails) {
  TovikAdsDummy ads;
  std::vector<std::string> calls;

  ads.ShowRewardVideo(
      "shop", [&] { calls.push_back("success"); }, [&] { calls.push_back("fail"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"success"}));
  ads.ShowInterstitial(3, "level end", [&] { calls.push_back("done"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"success", "done"}));
  EXPECT_TRUE(ads.IsRewardedVideoReady());

  // Callbacks that are not given are skipped.
  ads.ShowRewardVideo("shop", nullptr, nullptr);
  // There is no result to compare here; the test passes if calling with empty callbacks neither
  // throws nor crashes.
  ads.ShowInterstitial(3, "level end", nullptr);
}

TEST(AdsDummy, SetShowsNonRewardAdsSwitchesTheFlagBothWays) {
  TovikAdsDummy ads;
  ads.SetShowsNonRewardAds(true);
  EXPECT_TRUE(ads.ShowsNonRewardAds());
  // A new service already has the flag off, so it is switched on first to make this step a real
  // change.
  ads.SetShowsNonRewardAds(false);
  EXPECT_FALSE(ads.ShowsNonRewardAds());
}

struct ReadyEar {
  std::vector<bool> heard;
  void Hear(bool ready) { heard.push_back(ready); }
};

TEST(AdsReadiness, SubscribedHandlersHearTheNewReadinessUntilUnsubscribed) {
  InspectedAds ads;
  ReadyEar ear;
  ads.OnRewardVideoReadyChanged().Subscribe({&ear, &ReadyEar::Hear});

  // The value false is announced while the ear is subscribed and true after it has left. The
  // single false it heard shows both that the value is passed on and that unsubscribing worked.
  ads.Announce(false);
  ads.OnRewardVideoReadyChanged().Unsubscribe({&ear, &ReadyEar::Hear});
  ads.Announce(true);

  EXPECT_EQ(ear.heard, (std::vector<bool>{false}));
  EXPECT_EQ(ads.OnRewardVideoReadyChanged().HandlerCount(), 0u);
}

}  // namespace
