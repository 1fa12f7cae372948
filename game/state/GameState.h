// The phase the game is in, as a value that data can share through a GameStateValue. The members
// keep fixed numbers (stored as a 32-bit integer): GameDone is 10 and GameOver 20, leaving room
// for phases between them.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t {
  Start = 0,
  Ingame = 1,
  GameDone = 10,
  GameOver = 20,
};
