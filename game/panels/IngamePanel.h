// IngamePanel: the panel shown while a level is played: the level number, the level's packs as a
// row of dots, and the progress bar of the pack in play.
//
// The panel listens to the central bus only while it is shown: Show() activates it, empties the
// bar at once (a level starts with no merges counted) and subscribes to ProgressEvent and
// LevelStartEvent; Hide() deactivates it and unsubscribes. The UI manager hides the current panel
// before showing another, and showing this panel again while it is current runs Hide() then
// Show(), so there is never more than one subscription. LevelStartEvent sets the label to
// `levelPrefix` + the level number, lays out one dot per listed pack (up to the dots the template
// holds, centred, `dotSpacing` canvas units apart) and marks the first pack as the current one;
// each ProgressEvent moves the bar to its value and marks its pack: packs before it `dotDone`, it
// `dotCurrent`, packs after it `dotAhead`; a pack past the list shows every dot done. The
// subscriptions end with the panel, so the bus never calls a dead panel. Without
// `progress` the progress events are dropped with an error; the label and dots are optional.
// Main thread only.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "base/ui/BasePanel.h"
#include "engine/core/Object.h"
#include "engine/eventbus/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/events/GameEvents.h"
#include "game/panels/IngameProgressBar.h"

class IngamePanel : public Tovik::Base::BasePanel {
  M3D_TYPE(IngamePanel, Tovik::Base::BasePanel)

 public:
  static void Describe(engine::TypeBuilder<IngamePanel>& type);

  engine::Ref<IngameProgressBar> progress;           // the bar inside the panel, set in the template
  engine::Ref<engine::Text> levelLabel;              // shows the level number
  std::string levelPrefix = "LEVEL ";                // put before the number
  std::vector<engine::Ref<engine::Image>> packDots;  // one per pack, left to right
  float dotSpacing = 56.0f;                          // canvas units between dot centres
  glm::vec4 dotDone{0.35f, 0.85f, 0.4f, 1.0f};
  glm::vec4 dotCurrent{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 dotAhead{1.0f, 1.0f, 1.0f, 0.3f};

  /// Activates the panel, empties the bar and subscribes.
  void Show() override;
  /// Deactivates the panel and unsubscribes.
  void Hide() override;
  /// Hands the event's progress to the bar and marks its pack (bus handler; subscribed while shown).
  void ProgressUpdated(ProgressEvent& eventdata);
  /// Shows the new level's number and packs (bus handler; subscribed while shown).
  void LevelStarted(LevelStartEvent& eventdata);

  /// The pack marked current, and the number of dots shown.
  int CurrentPack() const { return currentPack_; }
  int PacksShown() const { return packsShown_; }

 private:
  void ShowPacks(int packs);
  void MarkPack(int pack);
  std::vector<engine::Subscription> subscriptions_;  // held while shown
  int packsShown_ = 0;
  int currentPack_ = 0;
};
