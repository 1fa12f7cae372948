/*
 * Registers the board's three component classes with the engine's type registry in a single call.
 */
#include "game/board/BoardTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/board/Board.h"
#include "game/board/BoardCamera.h"
#include "game/board/PlayVolume.h"

void RegisterBoardTypes() {
  engine::TypeRegistry::Register<Board>();
  engine::TypeRegistry::Register<BoardCamera>();
  engine::TypeRegistry::Register<PlayVolume>();
}
