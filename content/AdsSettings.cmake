# The ads settings asset (MobileAdsSettings), copied beside the other settings. Appends to
# tw_content_outputs.
add_custom_command(
  OUTPUT ${TW_RESOURCES_DIR}/settings/MobileAdsSettings.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/settings/MobileAdsSettings.json
          ${TW_RESOURCES_DIR}/settings/MobileAdsSettings.json
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/settings/MobileAdsSettings.json
  VERBATIM)
list(APPEND tw_content_outputs ${TW_RESOURCES_DIR}/settings/MobileAdsSettings.json)
