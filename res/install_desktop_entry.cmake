# Writes the desktop entry at install time, with the working directory set to
# where the game's data is installed (the game reads its files from there).
if(IS_ABSOLUTE "${GLIMWORM_DATA_SUBDIR}")
  set(GLIMWORM_INSTALL_DATA_DIR "${GLIMWORM_DATA_SUBDIR}")
else()
  set(GLIMWORM_INSTALL_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${GLIMWORM_DATA_SUBDIR}")
endif()
if(IS_ABSOLUTE "${GLIMWORM_APPLICATIONS_SUBDIR}")
  set(applications "${GLIMWORM_APPLICATIONS_SUBDIR}")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${GLIMWORM_APPLICATIONS_SUBDIR}")
endif()
configure_file("${GLIMWORM_DESKTOP_TEMPLATE}" "${GLIMWORM_DESKTOP_ENTRY}" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${GLIMWORM_DESKTOP_ENTRY}")
