# The whole game through the binary, headless, over the packaged pictures with a catalogue of its
# own (whole_game_catalogue.json: the shipped catalogue changes as content grows), three runs on one data
# directory (see whole_game_*.script): every run must pass its checks and end on its own (the
# first two quit with Escape on the home screen, which saves), and the save must be there after
# each. Screenshots of every screen are left in SHOTS.
# Arguments: -DGAME= -DRESOURCES= -DSCRIPTS= -DSHOTS=
file(REMOVE_RECURSE ${SHOTS})
file(MAKE_DIRECTORY ${SHOTS})
file(COPY ${RESOURCES}/ DESTINATION ${SHOTS}/resources)
file(COPY_FILE ${SCRIPTS}/whole_game_catalogue.json ${SHOTS}/resources/catalogue.json)
foreach(run 1 2 3)
  execute_process(COMMAND ${GAME} --headless --resources ${SHOTS}/resources --data-dir ${SHOTS}/data
                          --script ${SCRIPTS}/whole_game_${run}.script
                  WORKING_DIRECTORY ${SHOTS} RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${result}):\n${log}${out}")
  endif()
  if(log MATCHES "error:")
    message(FATAL_ERROR "run ${run} logged an error:\n${log}")
  endif()
  if(NOT EXISTS ${SHOTS}/data/save.txt)
    message(FATAL_ERROR "run ${run} left no save file")
  endif()
endforeach()
