# The game binary, headless, on a fresh data directory with the whole-game test's catalogue: a
# locked picture unlocked through a rewarded ad (unlock_with_ad.script). Screenshots in SHOTS.
# Arguments: -DGAME= -DRESOURCES= -DCATALOGUE= -DSCRIPT= -DSHOTS=
file(REMOVE_RECURSE ${SHOTS})
file(MAKE_DIRECTORY ${SHOTS})
file(COPY ${RESOURCES}/ DESTINATION ${SHOTS}/resources)
file(COPY_FILE ${CATALOGUE} ${SHOTS}/resources/catalogue.json)
execute_process(COMMAND ${GAME} --headless --resources ${SHOTS}/resources --data-dir ${SHOTS}/data --script ${SCRIPT}
                WORKING_DIRECTORY ${SHOTS} RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run failed (${result}):\n${log}${out}")
endif()
if(NOT log MATCHES "Unlock by Ads" OR NOT log MATCHES "Reward Ad reward granted")
  message(FATAL_ERROR "the picture was not unlocked through a watched ad:\n${log}")
endif()
