# cmake -DMERGE3D=<exe> -DASSETS=<assets> -DMAIN=<scene file> -DDIR=<folder> -DERROR="fragment"
#       -P BrokenMain.cmake
# Copies the assets into DIR with MAIN in place of scenes/Main.json and starts the game the default
# way (the loading scene loads Main in the background); fails unless the run exits with code 1
# and stderr holds both the error and the line that names Main as the scene with errors.
file(REMOVE_RECURSE ${DIR})
file(COPY ${ASSETS}/ DESTINATION ${DIR}/assets)
file(COPY_FILE ${MAIN} ${DIR}/assets/scenes/Main.json)
execute_process(COMMAND ${MERGE3D} --headless --frames 600 --assets ${DIR}/assets --save-dir ${DIR}/save
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${result}" STREQUAL "1")
  message(FATAL_ERROR "exit code ${result}, expected 1\n${err}")
endif()
foreach(fragment "${ERROR}" "merge3d: cannot start: the scene \"Main\" has errors")
  string(FIND "${err}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr does not say \"${fragment}\":\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
message(STATUS "exit code 1: ${ERROR}")
