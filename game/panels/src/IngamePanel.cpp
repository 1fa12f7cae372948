/*
 * Shows progress during play: a bar, the level number and a row of dots, one per pack. The panel
 * listens to the bus only between Show and Hide. A level start lays out the dots and empties the
 * bar; each progress event then recolours the dots and moves the bar.
 */
#include "game/panels/IngamePanel.h"

#include <algorithm>

#include "base/bus/CentralBus.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

using Tovik::Base::CentralBus;

void IngamePanel::Describe(engine::TypeBuilder<IngamePanel>& type) {
  type.Field("progress", &IngamePanel::progress);
  type.Field("levelLabel", &IngamePanel::levelLabel);
  type.Field("levelPrefix", &IngamePanel::levelPrefix);
  type.Field("packDots", &IngamePanel::packDots);
  type.Field("dotSpacing", &IngamePanel::dotSpacing).Range(0.0f, 1000.0f);
  type.Field("dotDone", &IngamePanel::dotDone);
  type.Field("dotCurrent", &IngamePanel::dotCurrent);
  type.Field("dotAhead", &IngamePanel::dotAhead);
}

void IngamePanel::Show() {
  BasePanel::Show();
  if (IngameProgressBar* bar = progress.Get()) bar->SetProgress(0.0f);
  // Show() called again without a Hide() in between keeps the one subscription.
  if (!subscriptions_.empty()) return;
  subscriptions_.push_back(CentralBus::Subscribe<ProgressEvent>({this, &IngamePanel::ProgressUpdated}, 0));
  subscriptions_.push_back(CentralBus::Subscribe<LevelStartEvent>({this, &IngamePanel::LevelStarted}, 0));
}

void IngamePanel::Hide() {
  BasePanel::Hide();
  subscriptions_.clear();
}

void IngamePanel::ProgressUpdated(ProgressEvent& eventdata) {
  // Done before the bar check, so the dots keep up even on a panel without a bar.
  MarkPack(eventdata.pack);
  IngameProgressBar* bar = progress.Get();
  if (!bar) {
    engine::Log::Error("IngamePanel::ProgressUpdated(): " + Owner().Name() + " has no progress bar");
    return;
  }
  bar->UpdateProgress(eventdata.value);
}

void IngamePanel::LevelStarted(LevelStartEvent& eventdata) {
  if (engine::Text* label = levelLabel.Get()) label->text = levelPrefix + std::to_string(eventdata.level);
  if (IngameProgressBar* bar = progress.Get()) bar->SetProgress(0.0f);
  ShowPacks(eventdata.packs);
  // Must follow ShowPacks, since MarkPack colours only the first packsShown_ dots.
  MarkPack(0);
}

void IngamePanel::ShowPacks(int packs) {
  // The clamp keeps later indexing inside packDots: with 5 packs and 3 dots, only 3 are shown.
  packsShown_ = std::clamp(packs, 0, static_cast<int>(packDots.size()));
  // A lone pack needs no dots: the bar says it all.
  if (packsShown_ < 2) packsShown_ = 0;
  for (int i = 0; i < static_cast<int>(packDots.size()); ++i) {
    engine::Image* dot = packDots[static_cast<std::size_t>(i)].Get();
    if (!dot) continue;
    const bool shown = i < packsShown_;
    dot->Owner().SetActive(shown);
    if (!shown) continue;
    if (auto* rect = dot->Owner().GetComponent<engine::UiRect>()) {
      // Centres the row on x = 0: with a spacing of 40, three dots sit at -40, 0 and 40, and two
      // at -20 and 20.
      const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(packsShown_ - 1)) * dotSpacing;
      rect->anchoredPosition.x = x;
    }
  }
}

void IngamePanel::MarkPack(int pack) {
  currentPack_ = pack;
  for (int i = 0; i < packsShown_; ++i) {
    engine::Image* dot = packDots[static_cast<std::size_t>(i)].Get();
    if (!dot) continue;
    // With four dots and pack 2, dots 0 and 1 are done, 2 is current and 3 is ahead. A pack number
    // past the last dot marks them all done.
    dot->color = i < pack ? dotDone : (i == pack ? dotCurrent : dotAhead);
  }
}
