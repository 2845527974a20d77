# The sounds: tintwork-soundgen synthesises every effect and the music loop into
# ${TW_RESOURCES_DIR}/sounds (nothing recorded, downloaded or committed), and the sound catalogue
# settings asset that names them is copied beside the other settings. Appends to tw_content_outputs.
if(NOT TARGET tintwork-soundgen)
  message(WARNING "content: tintwork-soundgen is missing; the game is silent")
  return()
endif()
set(TW_SOUND_NAMES region-colored level-completed hint-used button-click popup-open wrong-tap music
    CACHE INTERNAL "File names (and catalogue ids) of the synthesised sounds")
set(tw_sound_files)
foreach(name ${TW_SOUND_NAMES})
  list(APPEND tw_sound_files ${TW_RESOURCES_DIR}/sounds/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${tw_sound_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_RESOURCES_DIR}/sounds
  COMMAND ${tw_tool_env} $<TARGET_FILE:tintwork-soundgen> ${TW_RESOURCES_DIR}/sounds
  DEPENDS tintwork-soundgen
  COMMENT "Synthesising the sounds"
  VERBATIM)
add_custom_command(
  OUTPUT ${TW_RESOURCES_DIR}/settings/SoundCatalogue.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/settings/SoundCatalogue.json
          ${TW_RESOURCES_DIR}/settings/SoundCatalogue.json
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/settings/SoundCatalogue.json
  VERBATIM)
list(APPEND tw_content_outputs ${tw_sound_files} ${TW_RESOURCES_DIR}/settings/SoundCatalogue.json)
