// Registration of the board's classes (Board, BoardCamera, PlayVolume) for data files.
#pragma once

void RegisterBoardTypes();
