# Copies the small catalogue to WORK, designs levels there from RECIPES and runs the level checker
# over them; fails when either step fails.
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK})
# The designed levels place the board's template; the checker needs only its name to resolve.
file(WRITE ${WORK}/levels/Board.json "{\"name\": \"Board\"}\n")
file(MAKE_DIRECTORY ${WORK}/fx)
file(WRITE ${WORK}/fx/confetti.json "{\"name\": \"Confetti Shower\"}\n")
execute_process(COMMAND ${PYTHON} ${DESIGNER}/design_levels.py --assets ${WORK} --recipes ${RECIPES}
                RESULT_VARIABLE designed)
if(NOT designed EQUAL 0)
  message(FATAL_ERROR "the level designer failed")
endif()
execute_process(COMMAND ${MERGE3D} --check-levels --assets ${WORK} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the designed levels do not pass the level checker")
endif()
