/*
 * Runs a count from the first reward to its settlement, with coinSpawners as the list of work
 * still open. RewardCoins adds an emitter to it, OnParticleHit moves cachedCoins up as coins land,
 * and OnUpdate removes finished emitters and settles once the list is empty. The hits are only the
 * animation: the final number comes from cahcedTotalAfterReward.
 */
#include "game/panels/CoinCounter.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "base/bus/CentralBus.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/events/GameEvents.h"

void CoinCounter::Describe(engine::TypeBuilder<CoinCounter>& type) {
  type.Field("text", &CoinCounter::text);
  type.Field("collider", &CoinCounter::collider);
  type.Field("coinSpawnFab", &CoinCounter::coinSpawnFab);
  type.Field("currentCoins", &CoinCounter::currentCoins);
  type.Field("cachedCoins", &CoinCounter::cachedCoins);
}

void CoinCounter::OnCreate() {
  coinSpawners.clear();
  OnCountStart = {};
  OnCountDone = {};
  // isCounting_ starts out false, so a collider left on in the template is switched off here.
  SetCatching(isCounting_);
}

void CoinCounter::SetValue(int value) {
  cachedCoins = value;
  if (engine::Text* label = text.Get()) label->text = std::to_string(value);
}

// The base is the number on show at the call, hits included: with 40 shown, 10 coins end at 50.
void CoinCounter::RewardCoins(glm::vec3 position, int amount) {
  RewardCoins(position, amount, amount + cachedCoins);
}

void CoinCounter::RewardCoins(glm::vec3 position, int amount, int endTotalAmount) {
  engine::World* world = Owner().GetWorld();
  // Checked before any state changes, so a refused reward raises no OnCountStart and leaves the
  // collider as it was.
  if (!coinSpawnFab || !world) {
    engine::Log::Error("CoinCounter::RewardCoins(): " + Owner().Name() +
                       (world ? " has no coin emitter template" : " is not in a world") + "; no coins fly");
    return;
  }
  if (!isCounting_) OnCountStart.Invoke();
  isCounting_ = true;
  SetCatching(true);
  engine::SceneObject* spawned = world->Instantiate(*coinSpawnFab.Shared(), position,
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Owner().Parent());
  // The emitter sends its coins along its forward axis: at the counter.
  if (spawned && glm::distance(position, GetTransform().Position()) > 1e-4f)
    spawned->GetTransform().LookAt(GetTransform().Position());
  engine::ParticleSystem* emitter = spawned ? spawned->GetComponent<engine::ParticleSystem>() : nullptr;
  if (emitter) {
    // A negative amount would ask for negative rates and caps; it flies no coins instead.
    const int coins = std::max(amount, 0);
    // For 10 coins over 2 seconds the rate is 12 / 2 = 6 per second, with at most 10 alive.
    emitter->rateOverTime = static_cast<float>(coins + 2) / emitter->duration;
    emitter->maxParticles = coins;
    coinSpawners.emplace_back(emitter);
  }
  cahcedTotalAfterReward = endTotalAmount;
}

void CoinCounter::OnUpdate() {
  if (coinSpawners.empty()) return;
  // Runs backwards so that an erase shifts only entries already looked at.
  for (std::size_t i = coinSpawners.size(); i-- > 0;) {
    engine::ParticleSystem* emitter = coinSpawners[i].Get();
    // An emitter destroyed by someone else counts as finished.
    if (emitter && (emitter->IsPlaying() || emitter->AliveCount() > 0)) continue;
    if (emitter) emitter->Owner().Destroy();
    coinSpawners.erase(coinSpawners.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!coinSpawners.empty()) return;
  SetValue(cahcedTotalAfterReward);
  isCounting_ = false;
  SetCatching(false);
  // Raised last, so a listener that starts another reward here begins a fresh count and its
  // collider stays on.
  OnCountDone.Invoke();
}

void CoinCounter::OnDisable() {
  for (engine::Ref<engine::ParticleSystem>& spawner : coinSpawners) {
    if (engine::ParticleSystem* emitter = spawner.Get()) emitter->Owner().Destroy();
  }
  coinSpawners.clear();
}

void CoinCounter::OnParticleHit(engine::SceneObject& particleSystemObject) {
  const engine::ParticleSystem* system = particleSystemObject.GetComponent<engine::ParticleSystem>();
  if (!system) return;
  const int arrived = system->CollisionEventCount(Owner());
  if (arrived <= 0) return;
  // One report can stand for several coins. The number is updated first, so the event carries the
  // new one: 45 shown and 3 arrived gives 3 and 48.
  SetValue(cachedCoins + arrived);
  Tovik::Base::CentralBus::Raise(CoinsEvent{{}, arrived, cachedCoins});
}

void CoinCounter::SetCatching(bool catching) {
  if (engine::Collider* box = collider.Get()) box->SetEnabled(catching);
}
