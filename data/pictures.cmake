# The shipped pictures, drawn at build time from their descriptions into the
# runnable directory: the status bar (title.bmp) and the splash picture
# (splath.bmp).
set(GLIMWORM_PICTURES "")
foreach(picture title splath)
  set(output ${GLIMWORM_RUN_DIR}/${picture}.bmp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND glimworm-pictures ${CMAKE_CURRENT_LIST_DIR}/${picture}.picture ${output}
    DEPENDS glimworm-pictures ${CMAKE_CURRENT_LIST_DIR}/${picture}.picture
    COMMENT "Drawing ${picture}.bmp"
    VERBATIM)
  list(APPEND GLIMWORM_PICTURES ${output})
endforeach()
add_custom_target(glimworm-picture-data ALL DEPENDS ${GLIMWORM_PICTURES})
