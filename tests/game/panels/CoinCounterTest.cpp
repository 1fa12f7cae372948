/*
 * Drives the coin counter through rewards frame by frame and checks the number it shows, its start
 * and done events and the life of its emitters. The replaced ray caster answers particle rays with
 * hits while hitsLeft lasts, and each hit adds one to the number. Tests start rewards through the
 * panel, step the engine, then read the counter's fields and the event log. Settling puts the
 * promised total in place of whatever the hits added up to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/ParticleRunner.h"
#include "game/panels/CoinCounterPanel.h"
#include "tests/game/panels/PanelWorld.h"

namespace {

// The coin counter panel from the game's templates, with the particles' ray casts replaced by one
// that lets the first `hitsLeft` rays hit the counter, so that tests decide how many coins arrive.
class CoinCounting : public paneltest::PanelWorld {
 protected:
  void SetUp() override {
    Tovik::Base::UiManager& ui = Boot();
    panel = ui.ShowOverlay<CoinCounterPanel>();
    ASSERT_NE(panel, nullptr);
    counter = panel->counter.Get();
    ASSERT_NE(counter, nullptr);
    engine::SetParticleRayCaster(engine.GetWorld(), [this](const engine::Ray& ray, float, engine::LayerMask,
                                                           engine::ParticleRayHit& hit) {
      // hitsLeft is read through the captured this on each ray, so a test can change it in the
      // middle of a count.
      if (hitsLeft <= 0) return false;
      --hitsLeft;
      hit.object = &counter->Owner();
      hit.point = ray.origin;
      hit.normal = {0.0f, -1.0f, 0.0f};
      return true;
    });
    counter->OnCountStart.AddListener(this, &CoinCounting::Started);
    counter->OnCountDone.AddListener(this, &CoinCounting::Done);
  }

  // The text is logged at the moment of the event, so "done@10" also shows that the final number
  // was in place before the listeners were told.
  void Started() { log.push_back("start@" + counter->text->text); }
  void Done() { log.push_back("done@" + counter->text->text); }

  std::string Shown() const { return counter->text->text; }
  /// Steps until the counter settles (at most `seconds`); the highest number shown on the way.
  int RunUntilSettled(double seconds = 6.0) {
    int highest = counter->cachedCoins;
    const double end = engine.GetWorld().GetClock().GameTime() + seconds;
    while (counter->IsCounting() && engine.GetWorld().GetClock().GameTime() < end) {
      engine.Step();
      // The step that settles the count also writes the total, so it is left out: 7 hits for a
      // reward of 10 give 7 here, not 10.
      if (counter->IsCounting()) highest = std::max(highest, counter->cachedCoins);
    }
    return highest;
  }

  CoinCounterPanel* panel = nullptr;
  CoinCounter* counter = nullptr;
  int hitsLeft = 1000;
  std::vector<std::string> log;
};

TEST_F(CoinCounting, TheFinalNumberIsThePromisedTotalWhateverTheHits) {
  const struct {
    const char* name;
    int hits;         // rays allowed to hit
    int shownAtMost;  // the highest count before the settlement
  } cases[] = {
      {"fewer coins arrive than promised", 7, 7},
      // amount + 2 coins are emitted: all of them hit.
      {"more hits than promised", 1000, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case ends on 10. Without this reset the second reward, which names no total, would
    // aim at 10 + 10 = 20 and log "start@10".
    counter->SetValue(0);
    hitsLeft = c.hits;
    log.clear();
    panel->RewardCoins({0, 0, 0}, 10);
    EXPECT_TRUE(counter->IsCounting());
    EXPECT_EQ(RunUntilSettled(), c.shownAtMost);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(Shown(), "10");
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "done@10"}));
    EXPECT_TRUE(counter->coinSpawners.empty());
  }
  EXPECT_TRUE(engine.Errors().empty()) << engine.Errors().front();
}

TEST_F(CoinCounting, TwoOverlappingRewardsStartOnceAndSettleOnceOnTheSecondTotal) {
  panel->RewardCoins({0, 0, 0}, 10, 50);
  engine.Step(10);
  // The third argument is the total to settle on. The later 80 replaces 50 while the first emitter
  // is still running.
  panel->RewardCoins({0, 0, 0}, 5, 80);
  EXPECT_EQ(counter->coinSpawners.size(), 2u);
  RunUntilSettled();
  EXPECT_EQ(log, (std::vector<std::string>{"start@0", "done@80"}));
  EXPECT_EQ(counter->cachedCoins, 80);
}

TEST_F(CoinCounting, ARewardDuringACountAddsToTheNumberShownAtThatMoment) {
  panel->RewardCoins({0, 0, 0}, 10, 100);
  while (counter->cachedCoins < 3) engine.Step();
  const int shown = counter->cachedCoins;
  panel->RewardCoins({0, 0, 0}, 5);
  // With no total given, the target is the number shown plus the amount, for example 3 + 5 = 8,
  // and it replaces the earlier 100.
  EXPECT_EQ(counter->cahcedTotalAfterReward, shown + 5);
  RunUntilSettled();
  EXPECT_EQ(counter->cachedCoins, shown + 5);
}

TEST_F(CoinCounting, SetValueDuringACountShowsAtOnceAndHitsCountOnFromIt) {
  hitsLeft = 0;
  panel->RewardCoins({0, 0, 0}, 10, 30);
  engine.Step(5);
  panel->SetCount(-7);
  EXPECT_EQ(Shown(), "-7");
  hitsLeft = 2;
  engine.Step(10);
  // Two hits lift -7 to -5. SetCount() leaves the target alone, so the count still settles on 30.
  EXPECT_EQ(counter->cachedCoins, -5);
  RunUntilSettled();
  EXPECT_EQ(Shown(), "30");
}

TEST_F(CoinCounting, DisablingTheCounterDropsItsEmittersWithoutSettling) {
  hitsLeft = 3;
  panel->RewardCoins({0, 0, 0}, 10, 40);
  engine.Step(20);
  ASSERT_EQ(counter->cachedCoins, 3);
  // Taken before the list is emptied: the reference turning false shows that the emitter was
  // destroyed, not merely dropped from the list.
  engine::Ref<engine::ParticleSystem> emitter = counter->coinSpawners.front();
  counter->SetEnabled(false);
  engine.Step();
  EXPECT_TRUE(counter->coinSpawners.empty());
  EXPECT_FALSE(emitter);
  EXPECT_TRUE(counter->IsCounting());
  EXPECT_EQ(counter->cachedCoins, 3);

  // Back on: idle frames settle nothing; the next reward starts silently and settles as usual.
  counter->SetEnabled(true);
  engine.Step(10);
  EXPECT_TRUE(counter->IsCounting());
  panel->RewardCoins({0, 0, 0}, 2, 44);
  RunUntilSettled();
  EXPECT_EQ(log, (std::vector<std::string>{"start@0", "done@44"}));
}

TEST_F(CoinCounting, EmittersAreSpawnedBesideTheCounterAtTheRewardPosition) {
  panel->RewardCoins({1.0f, 2.0f, 3.0f}, 4);
  ASSERT_EQ(counter->coinSpawners.size(), 1u);
  engine::ParticleSystem* emitter = counter->coinSpawners.front().Get();
  EXPECT_EQ(emitter->Owner().Parent(), counter->Owner().Parent());
  EXPECT_NEAR(glm::distance(emitter->GetTransform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
  EXPECT_EQ(emitter->maxParticles, 4);
  // The rate covers two coins more than the reward, 4 + 2 = 6 over the duration, while
  // maxParticles stays at 4.
  EXPECT_NEAR(emitter->rateOverTime, 6.0f / emitter->duration, 1e-4f);
}

}  // namespace
