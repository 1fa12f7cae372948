// IngameProgressBar: the level's progress bar inside the in-game panel.
//
// The bar is an image whose fill amount (0 to 1) draws the progress. When the bar is created it
// prepares its fill tween (towards 0.5 over 0.2 s, linear, kept when complete, paused), so nothing
// moves until progress comes in. UpdateProgress then drives the fill through that tween: the old
// tween is killed and a new one of the same kind moves the fill from where it is to the progress in
// 0.2 s, so the bar glides rather than jumps; SetProgress puts the fill there at once. Progress
// outside 0 to 1 is clamped. Without `fill` both do nothing. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class IngameProgressBar : public engine::Component {
  M3D_TYPE(IngameProgressBar, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<IngameProgressBar>& type);

  /// Seconds the fill takes to reach a new progress.
  static constexpr float kFillSeconds = 0.2f;

  engine::Ref<engine::Image> fill;  // the bar's image, set in the template
  engine::Tween fillTween;          // runtime: the bar's one fill tween

  /// Moves the fill to `progress` (0 to 1) over kFillSeconds.
  void UpdateProgress(float progress);
  /// Puts the fill at `progress` (0 to 1) at once (a new level's empty bar).
  void SetProgress(float progress);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  /// A paused, kept, linear fill tween of `fill` towards `to`; empty without `fill`.
  engine::Tween MakeFillTween(float to);
};
