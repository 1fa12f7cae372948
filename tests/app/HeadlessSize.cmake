# cmake -DMERGE3D=<exe> -DDIR=<folder> -DSIZE=WxH -P HeadlessSize.cmake
# A headless run without a picture plays on a screen of --size: the bot's run, recorded without a
# picture and again with one at the same size and seed, starts on that screen and touches the same
# points on the same frames (the touches follow the camera's framing and the UI's layout, which
# both follow the screen's shape).
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
string(REPLACE "x" ";" wh ${SIZE})
list(GET wh 0 width)
list(GET wh 1 height)
foreach(run plain picture)
  set(picture)
  if(run STREQUAL "picture")
    set(picture --screenshot ${DIR}/picture.png)
  endif()
  execute_process(COMMAND ${MERGE3D} --headless --frames 400 --autoplay --seed 3 --size ${SIZE}
                          --save-dir ${DIR}/save-${run} --record ${DIR}/${run}.jsonl ${picture}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${result}):\n${err}")
  endif()
  file(STRINGS ${DIR}/${run}.jsonl lines)
  list(GET lines 0 header)
  string(JSON screen GET "${header}" screen)
  string(JSON w GET "${screen}" 0)
  string(JSON h GET "${screen}" 1)
  if(NOT w EQUAL width OR NOT h EQUAL height)
    message(FATAL_ERROR "the ${run} run started on a ${w} x ${h} screen, not on --size ${SIZE}")
  endif()
  list(FILTER lines INCLUDE REGEX "\"Finger")
  set(touches_${run} "${lines}")
endforeach()
list(LENGTH touches_plain count)
if(count LESS 8)
  message(FATAL_ERROR "the run without a picture holds ${count} frames of touches; the bot did not play")
endif()
if(NOT touches_plain STREQUAL touches_picture)
  message(FATAL_ERROR "the bot touched other points without a picture than with one at ${SIZE}:\n"
                      "${touches_plain}\n---\n${touches_picture}")
endif()
message(STATUS "${count} frames of touches on a ${SIZE} screen, the same with and without a picture")
