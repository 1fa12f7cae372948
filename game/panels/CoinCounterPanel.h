// CoinCounterPanel: a screen that holds a coin counter and forwards to it.
//
// For callers that hand out coins: SetCount shows a number at once, RewardCoins lets coins fly
// into the counter (see CoinCounter.h). Without `counter` every call logs an error and does
// nothing. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "base/ui/BasePanel.h"
#include "engine/core/Object.h"
#include "game/panels/CoinCounter.h"

class CoinCounterPanel : public Tovik::Base::BasePanel {
  M3D_TYPE(CoinCounterPanel, Tovik::Base::BasePanel)

 public:
  static void Describe(engine::TypeBuilder<CoinCounterPanel>& type);

  engine::Ref<CoinCounter> counter;  // the counter inside the panel, set in the template

  /// Shows `value` on the counter at once.
  void SetCount(int value);
  /// Coins fly from `worldPosition` into the counter, ending at `endTotalAmount`.
  void RewardCoins(glm::vec3 worldPosition, int amount, int endTotalAmount);
  /// Coins fly from `worldPosition`, ending at the number shown now plus `amount`.
  void RewardCoins(glm::vec3 worldPosition, int amount);

 private:
  /// The counter, or null with an error naming `caller`.
  CoinCounter* Counter(const char* caller) const;
};
