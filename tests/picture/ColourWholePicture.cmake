# Colours every region of a shipped level through the game binary's level preview, headless, with
# the script tintwork-level play-script writes; the script ends with expect-finished, so the run
# fails unless the picture is finished. Screenshots at the start, half way and at the end are left in
# SHOTS for a person to look at.
# Arguments: -DLEVEL_TOOL= -DGAME= -DRESOURCES= -DLEVEL= -DSHOTS=
file(REMOVE_RECURSE ${SHOTS})
file(MAKE_DIRECTORY ${SHOTS})
execute_process(COMMAND ${LEVEL_TOOL} play-script ${RESOURCES}/levels/${LEVEL}_bytes --shots ${SHOTS}/${LEVEL}
                OUTPUT_FILE ${SHOTS}/${LEVEL}.script RESULT_VARIABLE tool_result)
if(NOT tool_result EQUAL 0)
  message(FATAL_ERROR "play-script failed for ${LEVEL}: ${tool_result}")
endif()
execute_process(COMMAND ${GAME} --headless --resources ${RESOURCES} --data-dir ${SHOTS}/data
                        --level ${LEVEL} --script ${SHOTS}/${LEVEL}.script
                RESULT_VARIABLE game_result ERROR_VARIABLE game_log)
if(NOT game_result EQUAL 0)
  message(FATAL_ERROR "the preview run failed (${game_result}):\n${game_log}")
endif()
if(NOT game_log MATCHES "Finished ${LEVEL}")
  message(FATAL_ERROR "the picture was not reported finished:\n${game_log}")
endif()
foreach(shot start half end)
  if(NOT EXISTS ${SHOTS}/${LEVEL}-${shot}.png)
    message(FATAL_ERROR "missing screenshot ${SHOTS}/${LEVEL}-${shot}.png")
  endif()
endforeach()
