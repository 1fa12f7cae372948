#include "game/panels/IngamePanel.h"

#include "base/bus/CentralBus.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void IngamePanel::Describe(engine::TypeBuilder<IngamePanel>& type) {
  type.Field("progress", &IngamePanel::progress);
}

void IngamePanel::Show() {
  BasePanel::Show();
  if (IngameProgressBar* bar = progress.Get()) bar->UpdateProgress(0.0f);
  // Show() called again without a Hide() in between keeps the one subscription.
  if (subscribed_) return;
  Tovik::Base::CentralBus::Subscribe<ProgressEvent>({this, &IngamePanel::ProgressUpdated}, 0);
  subscribed_ = true;
}

void IngamePanel::Hide() {
  BasePanel::Hide();
  Unsubscribe();
}

void IngamePanel::Unsubscribe() {
  Tovik::Base::CentralBus::Unsubscribe<ProgressEvent>({this, &IngamePanel::ProgressUpdated}, 0);
  subscribed_ = false;
}

void IngamePanel::OnDestroy() {
  if (subscribed_) Unsubscribe();
}

void IngamePanel::ProgressUpdated(ProgressEvent& eventdata) {
  IngameProgressBar* bar = progress.Get();
  if (!bar) {
    engine::Log::Error("IngamePanel::ProgressUpdated(): " + Owner().Name() + " has no progress bar");
    return;
  }
  bar->UpdateProgress(eventdata.value);
}
