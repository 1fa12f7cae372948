// LevelSheet: the first frame of every level side by side in one picture, for level designers.
//
// The sheet plays the game scene's levels in order, from level 1 of a save of its own: each level is
// set up as the game sets it up (the level mode, the board's camera framing, the in-game panel),
// its items are given `settleSeconds` to drop into the tray, and the frame drawn then is shrunk
// into the level's cell of a grid of `columns` columns (left to right, top to bottom), each
// cell `scale` of the frame's size. The next level comes as the game-done panel's next button
// brings it (the save game's level moves on, then NextLevelEvent).
//   LevelSheet sheet(frameWidth, frameHeight);
//   for (int i = 0; i < LevelSheet::LevelCount(); ++i) { /* run frames */ sheet.Add(shot);
//   LevelSheet::NextLevel(); } sheet.Picture().WritePng("levels.png");
// Main thread only.
#pragma once

#include "engine/render/Picture.h"

class LevelSheet {
 public:
  static constexpr int kColumns = 6;
  static constexpr float kSettleSeconds = 2.5f;

  /// A sheet for `levels` frames of width x height pixels, each shrunk by `shrink` (a whole number).
  LevelSheet(int levels, int width, int height, int shrink);

  /// Puts the next level's frame into its cell.
  void Add(const engine::Picture& frame);
  const engine::Picture& Sheet() const { return sheet_; }

  /// The number of levels the game scene's level mode plays (0 when there is none).
  static int LevelCount();
  /// Moves the game on to the next level, as the game-done panel's next button does.
  static void NextLevel();

 private:
  int cellWidth_, cellHeight_, shrink_;
  int added_ = 0;
  engine::Picture sheet_;
};
