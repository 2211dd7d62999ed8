# The shipped level: data/level01.txt compiled into the runnable directory.
set(GLIMWORM_LEVEL_FILE ${GLIMWORM_RUN_DIR}/level01.lvl)
add_custom_command(
  OUTPUT ${GLIMWORM_LEVEL_FILE}
  COMMAND glimworm-level compile ${CMAKE_CURRENT_SOURCE_DIR}/level01.txt ${GLIMWORM_LEVEL_FILE}
  DEPENDS glimworm-level ${CMAKE_CURRENT_SOURCE_DIR}/level01.txt
  COMMENT "Compiling the level into ${GLIMWORM_LEVEL_FILE}"
  VERBATIM)
add_custom_target(glimworm-level-data ALL DEPENDS ${GLIMWORM_LEVEL_FILE})
