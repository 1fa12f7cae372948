# cmake -DFILE=<savegame.json> -DAT_LEAST=N -P CheckSavedLevel.cmake: fails unless the save file's
# level is at least N.
file(READ ${FILE} save)
string(JSON level GET "${save}" SaveData100 value level)
if(level LESS AT_LEAST)
  message(FATAL_ERROR "${FILE}: level ${level}, expected at least ${AT_LEAST}")
endif()
message(STATUS "${FILE}: level ${level}")
