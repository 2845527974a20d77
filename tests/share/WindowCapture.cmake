# The capture in a real window on OpenGL (under Xvfb): the script captures the playing level, the
# window is resized, and it captures again. Both files must be RGB PNGs of the size the picture
# takes on the screen at that moment (540 x 540 on 540 x 960; 500 x 500 on 900 x 500), so the
# second capture read only pixels inside the render target of the resized screen.
# Arguments: -DXVFB_RUN= -DGAME= -DRESOURCES= -DLEVEL= -DOUT=
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/window.script
     "frames 3\ncapture ${OUT}/before.png\nresize 900 500\nframes 5\ncapture ${OUT}/after.png\nquit\n")
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1200x24" ${GAME} --resources ${RESOURCES}
                        --data-dir ${OUT}/data --level ${LEVEL} --script ${OUT}/window.script
                RESULT_VARIABLE result ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the windowed run failed (${result}):\n${log}\n${out}")
endif()
if(NOT log MATCHES "Started with the opengl renderer")
  message(FATAL_ERROR "the window did not get the OpenGL renderer:\n${log}")
endif()
foreach(shot before:540:540 after:500:500)
  string(REPLACE ":" ";" parts ${shot})
  list(GET parts 0 name)
  list(GET parts 1 want_w)
  list(GET parts 2 want_h)
  file(READ ${OUT}/${name}.png header LIMIT 26 HEX)
  string(SUBSTRING ${header} 32 8 width)
  string(SUBSTRING ${header} 40 8 height)
  string(SUBSTRING ${header} 50 2 colour_type)
  math(EXPR w "0x${width}")
  math(EXPR h "0x${height}")
  if(NOT w EQUAL ${want_w} OR NOT h EQUAL ${want_h} OR NOT colour_type STREQUAL "02")
    message(FATAL_ERROR "${name}.png is ${w} x ${h} (colour type ${colour_type}), not a ${want_w} x ${want_h} RGB PNG")
  endif()
endforeach()
