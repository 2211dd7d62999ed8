# Writes the desktop entry at install time: it starts the installed launcher,
# with the working directory set to where the game's data is installed (the
# game reads its files from there). The paths are the installed ones, below
# the installation's prefix; a package's staging directory (DESTDIR) is where
# the entry is put, never what it names. Each installation writes its entry
# in a place of its own, so that two at once (a package being made while the
# build is installed elsewhere) never hand out each other's.
set(GLIMWORM_INSTALL_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${GLIMWORM_LAUNCHER_SUBDIR}/glimworm")
set(GLIMWORM_INSTALL_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${GLIMWORM_DATA_SUBDIR}")
string(MD5 installation "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(entry "${GLIMWORM_DESKTOP_ENTRY_DIR}/${installation}/${GLIMWORM_APP_ID}.desktop")
configure_file("${GLIMWORM_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${GLIMWORM_APPLICATIONS_SUBDIR}" TYPE FILE FILES "${entry}")
