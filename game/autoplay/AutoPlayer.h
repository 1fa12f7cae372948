// A bot that plays the game through the real input road, for `merge3d --autoplay` and smoke tests:
// every `pause` seconds it taps two loose items of the current level that can merge (scripted
// fingers at their screen positions, so the touch package, the ray casts, the selection and the
// merge run as for a player), and when the game-done panel is up it taps its next button. It knows
// the game only through what a player sees: items on screen and buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class AItem;

class AutoPlayer : public engine::Component {
  M3D_TYPE(AutoPlayer, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<AutoPlayer>& type);

  float pause = 0.6f;  // seconds between two moves
  int merges = 0;      // pairs tapped so far
  int levels = 0;      // next buttons tapped so far

 protected:
  void OnStart() override;

 private:
  engine::Routine Play();
  // Taps the first pair of loose items that can merge; false when there is none.
  bool TapMergeablePair();
  // Taps the game-done panel's next button when that panel is shown; false otherwise.
  bool TapNextButton();
};

/// Makes AutoPlayer known to data files.
void RegisterAutoPlayTypes();
