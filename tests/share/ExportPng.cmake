# Exports a shipped level with the game binary (`--level ID --export-png FILE`, no window) and
# checks the file: a PNG of the picture's own size, 24-bit RGB.
# Arguments: -DGAME= -DRESOURCES= -DLEVEL= -DOUT= -DWIDTH= -DHEIGHT=
file(REMOVE ${OUT})
execute_process(COMMAND ${GAME} --resources ${RESOURCES} --data-dir ${OUT}.data --level ${LEVEL} --export-png ${OUT}
                RESULT_VARIABLE result ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the export failed (${result}):\n${log}")
endif()
file(READ ${OUT} header LIMIT 26 HEX)
string(SUBSTRING ${header} 0 16 signature)
string(SUBSTRING ${header} 32 8 width)
string(SUBSTRING ${header} 40 8 height)
string(SUBSTRING ${header} 50 2 colour_type)
math(EXPR w "0x${width}")
math(EXPR h "0x${height}")
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL ${WIDTH} OR NOT h EQUAL ${HEIGHT} OR NOT colour_type STREQUAL "02")
  message(FATAL_ERROR "not a ${WIDTH} x ${HEIGHT} RGB PNG: ${header} (${w} x ${h}, colour type ${colour_type})")
endif()
