/*
 * Registers the component classes of the panels package with the type registry, in a single call
 * that RegisterGameTypes makes along with those of the other packages. Nothing is created here.
 */
#include "game/panels/PanelTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/panels/CoinCounter.h"
#include "game/panels/CoinCounterPanel.h"
#include "game/panels/CoinReward.h"
#include "game/panels/FirstSteps.h"
#include "game/panels/GameDonePanel.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/HandOverlay.h"
#include "game/panels/IngamePanel.h"
#include "game/panels/IngameProgressBar.h"
#include "game/panels/LoadScene.h"
#include "game/panels/MainPanel.h"
#include "game/panels/SettingsButton.h"
#include "game/panels/SettingsPanel.h"

// A new panel component needs its header above and a line here, or the registry will not learn of
// it from this package; its Describe function supplies the fields that data can set.
void RegisterPanelTypes() {
  engine::TypeRegistry::Register<IngameProgressBar>();
  engine::TypeRegistry::Register<IngamePanel>();
  engine::TypeRegistry::Register<GameDonePanel>();
  engine::TypeRegistry::Register<GameOverPanel>();
  engine::TypeRegistry::Register<MainPanel>();
  engine::TypeRegistry::Register<CoinCounter>();
  engine::TypeRegistry::Register<CoinCounterPanel>();
  engine::TypeRegistry::Register<CoinReward>();
  engine::TypeRegistry::Register<FirstSteps>();
  engine::TypeRegistry::Register<HandOverlay>();
  engine::TypeRegistry::Register<LoadScene>();
  engine::TypeRegistry::Register<SettingsPanel>();
  engine::TypeRegistry::Register<SettingsButton>();
}
