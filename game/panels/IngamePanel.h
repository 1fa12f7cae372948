// IngamePanel: the panel shown while a level is played; it holds the level's progress bar.
//
// The panel listens for ProgressEvent on the central bus only while it is shown: Show() activates
// it, sets the bar going from 0 (a level starts with no merges counted) and subscribes;
// Hide() deactivates it and unsubscribes. The UI manager hides the current panel before showing
// another, and showing this panel again while it is current runs Hide() then Show(), so there is
// never more than one subscription. Each event's value (merges over the current goal) goes to the
// bar. A panel destroyed while shown unsubscribes as it goes, so the bus never calls a dead panel.
// Without `progress` the events are dropped with an error. Main thread only.
#pragma once

#include "base/ui/BasePanel.h"
#include "engine/core/Object.h"
#include "game/events/GameEvents.h"
#include "game/panels/IngameProgressBar.h"

class IngamePanel : public Tovik::Base::BasePanel {
  M3D_TYPE(IngamePanel, Tovik::Base::BasePanel)

 public:
  static void Describe(engine::TypeBuilder<IngamePanel>& type);

  engine::Ref<IngameProgressBar> progress;  // the bar inside the panel, set in the template

  /// Activates the panel, starts the bar at 0 and subscribes to ProgressEvent.
  void Show() override;
  /// Deactivates the panel and unsubscribes from ProgressEvent.
  void Hide() override;
  /// Hands the event's progress to the bar (bus handler; subscribed while shown).
  void ProgressUpdated(ProgressEvent& eventdata);

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();
  bool subscribed_ = false;
};
