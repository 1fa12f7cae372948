/*
 * Passes calls on to the counter through one shared lookup, which logs the error, so that each
 * caller only has to skip its work on null.
 */
#include "game/panels/CoinCounterPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void CoinCounterPanel::Describe(engine::TypeBuilder<CoinCounterPanel>& type) {
  type.Field("counter", &CoinCounterPanel::counter);
}

CoinCounter* CoinCounterPanel::Counter(const char* caller) const {
  CoinCounter* found = counter.Get();
  if (!found) engine::Log::Error(std::string(caller) + ": " + Owner().Name() + " has no coin counter");
  return found;
}

void CoinCounterPanel::SetCount(int value) {
  if (CoinCounter* c = Counter("CoinCounterPanel::SetCount()")) c->SetValue(value);
}

void CoinCounterPanel::RewardCoins(glm::vec3 worldPosition, int amount, int endTotalAmount) {
  if (CoinCounter* c = Counter("CoinCounterPanel::RewardCoins()"))
    c->RewardCoins(worldPosition, amount, endTotalAmount);
}

void CoinCounterPanel::RewardCoins(glm::vec3 worldPosition, int amount) {
  if (CoinCounter* c = Counter("CoinCounterPanel::RewardCoins()")) {
    // Works out the total from the number shown, as the counter's own two-argument form does: 40
    // shown and 10 coins end at 50.
    c->RewardCoins(worldPosition, amount, amount + c->cachedCoins);
  }
}
