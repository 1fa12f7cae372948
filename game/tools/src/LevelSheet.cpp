/*
 * Shrinks frames by averaging and places them in a grid, in the order of the Add calls, which
 * added_ counts. The constructor fixes the cell size and paints the backdrop. The static methods
 * act on the running game rather than on a sheet, so the caller alternates Add with NextLevel.
 */
#include "game/tools/LevelSheet.h"

#include <algorithm>

#include "base/bus/CentralBus.h"
#include "base/modes/GameModeController.h"
#include "game/events/GameEvents.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelMode.h"
#include "game/main/Main.h"
#include "game/save/SaveGameManager.h"

namespace {

constexpr int kGap = 6;  // pixels between cells, in the backdrop's dark grey

// Rounds up: 13 levels give (13 + 5) / 6 = 3 rows. Zero levels still give one row.
int Rows(int levels) { return std::max(1, (levels + LevelSheet::kColumns - 1) / LevelSheet::kColumns); }

}  // namespace

// sheet_ is sized from cellWidth_ and cellHeight_, so those must stay declared before it in the
// class. A shrink below 1 counts as 1.
LevelSheet::LevelSheet(int levels, int width, int height, int shrink)
    : cellWidth_(std::max(1, width / std::max(1, shrink))),
      cellHeight_(std::max(1, height / std::max(1, shrink))),
      shrink_(std::max(1, shrink)),
      sheet_(kColumns * (cellWidth_ + kGap) + kGap, Rows(levels) * (cellHeight_ + kGap) + kGap) {
  for (int y = 0; y < sheet_.Height(); ++y)
    for (int x = 0; x < sheet_.Width(); ++x) sheet_.SetPixel(x, y, {0.12f, 0.12f, 0.14f, 1.0f});
}

void LevelSheet::Add(const engine::Picture& frame) {
  const int column = added_ % kColumns, row = added_ / kColumns;
  ++added_;
  // With cells 270 wide, the eighth frame (added_ was 7) goes to column 1, row 1, and its left
  // edge is 6 + 276 = 282.
  const int left = kGap + column * (cellWidth_ + kGap), top = kGap + row * (cellHeight_ + kGap);
  // Each cell pixel is the mean of the frame's shrink x shrink pixels under it.
  const float weight = 1.0f / static_cast<float>(shrink_ * shrink_);
  for (int y = 0; y < cellHeight_; ++y) {
    for (int x = 0; x < cellWidth_; ++x) {
      glm::vec4 sum(0.0f);
      for (int dy = 0; dy < shrink_; ++dy)
        for (int dx = 0; dx < shrink_; ++dx) sum += frame.Pixel(x * shrink_ + dx, y * shrink_ + dy);
      sheet_.SetPixel(left + x, top + y, sum * weight);
    }
  }
}

int LevelSheet::LevelCount() {
  Main* main = Main::Instance();
  Tovik::Base::GameModeController* controller = main ? main->GameController() : nullptr;
  if (!controller) return 0;
  const LevelMode& mode = controller->GetGameMode<LevelMode>();
  return mode.levelGenerator ? static_cast<int>(mode.levelGenerator->levels.size()) : 0;
}

void LevelSheet::NextLevel() {
  // The level moves on before the event, so a listener that reads the save finds the new level.
  if (SaveGameManager* save = SaveGameManager::Instance()) save->OnLevelDone();
  Tovik::Base::CentralBus::Raise(NextLevelEvent{});
}
