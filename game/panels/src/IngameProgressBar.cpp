/*
 * Fills a bar image, either gradually through a tween (UpdateProgress) or at once (SetProgress).
 * Both kill the tween in hand first, so only one writer moves the fill.
 */
#include "game/panels/IngameProgressBar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/FillTween.h"

void IngameProgressBar::Describe(engine::TypeBuilder<IngameProgressBar>& type) {
  type.Field("fill", &IngameProgressBar::fill);
}

engine::Tween IngameProgressBar::MakeFillTween(float to) {
  engine::Image* image = fill.Get();
  if (!image) return {};
  engine::Tween tween = engine::Tweens::FillAmount(*image, to, kFillSeconds);
  // Returned paused, so the caller decides when it plays; auto-kill is off, so finishing does not
  // discard it.
  tween.SetEase(engine::Ease::Linear).SetAutoKill(false).SetOwner(*this).Pause();
  return tween;
}

void IngameProgressBar::OnCreate() {
  if (!fill) {
    engine::Log::Error("IngameProgressBar::OnCreate(): " + Owner().Name() +
                       " has no fill image; the bar shows nothing");
    return;
  }
  fillTween = MakeFillTween(0.5f);
}

void IngameProgressBar::OnDestroy() { fillTween.Kill(); }

void IngameProgressBar::UpdateProgress(float progress) {
  if (!fill) return;
  // The tween's goal is fixed when it is made, so a new progress takes a new tween in its place.
  fillTween.Kill();
  fillTween = MakeFillTween(std::clamp(progress, 0.0f, 1.0f));
  fillTween.Play();
}

void IngameProgressBar::SetProgress(float progress) {
  if (engine::Image* image = fill.Get()) {
    // Without this, a tween still running would overwrite the value set on the next line.
    fillTween.Kill();
    image->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
  }
}
