// CoinCounter: a number of coins on the UI, counted up by coins that fly into it.
//
// A reward (RewardCoins) spawns an emitter from `coinSpawnFab` at a world position, beside the
// counter (a child of the counter's parent) and aimed at it, emitting amount + 2 coins over its
// duration with at most `amount` alive at once. Each coin particle that hits the counter's
// collider adds one to the number shown and raises CoinsEvent: the particle package reports the
// hit to the counter's object and the counter asks the emitter how many collision events it had
// with it. The collider is switched on only while a reward counts, so that it never stands in the
// way of a finger. In the first frame that finds every
// emitter of the rewards in progress finished (stopped, no coin left) the emitters are destroyed
// and the number shown becomes the total the last reward promised, whatever the number of hits.
//
// Events: OnCountStart when counting starts (not for a reward started while counting), OnCountDone
// when the settlement is made. Both are emptied when the counter is created, so listeners are
// added at run time. Disabling the counter drops its emitters without settling: IsCounting() stays
// true and the number stays where the hits left it; the next reward then raises no OnCountStart
// and settles as usual. Idle frames cost one test. Main thread only.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"

class CoinCounter : public engine::Component {
  M3D_TYPE(CoinCounter, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<CoinCounter>& type);

  engine::Ref<engine::Text> text;                                 // shows the count
  engine::Ref<engine::Collider> collider;                         // what the coins hit
  engine::TemplateRef<engine::ParticleSystem> coinSpawnFab;       // the flying coins
  std::vector<engine::Ref<engine::ParticleSystem>> coinSpawners;  // runtime: live emitters
  int currentCoins = 0;            // kept for the data; nothing reads or writes it
  int cachedCoins = 0;             // the number shown
  int cahcedTotalAfterReward = 0;  // shown once every coin has arrived (the name the data uses)

  engine::BindableEvent<> OnCountStart;
  engine::BindableEvent<> OnCountDone;

  /// True from the start of a reward until its settlement.
  bool IsCounting() const { return isCounting_; }

  /// Shows `value` at once, in plain decimal digits.
  void SetValue(int value);
  /// A reward of `amount` coins flying from `position` (world), ending at the number shown now
  /// plus `amount`.
  void RewardCoins(glm::vec3 position, int amount);
  /// A reward of `amount` coins flying from `position` (world), ending at `endTotalAmount`; a later
  /// reward replaces the total of one still running.
  void RewardCoins(glm::vec3 position, int amount, int endTotalAmount);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnParticleHit(engine::SceneObject& particleSystemObject) override;

 private:
  /// Switches the collider on while coins may arrive, off otherwise.
  void SetCatching(bool catching);

  bool isCounting_ = false;
};
