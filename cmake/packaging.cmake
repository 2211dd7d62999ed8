# The Debian package for players: `cpack -G DEB` in the build directory makes
# glimworm_<version>-<release>_<architecture>.deb of the installation, with
# the prefix /usr. Its documents (the manual page, the copyright file with the
# built-in font's licence, the Debian changelog) go with every installation.
set(CPACK_PACKAGE_NAME glimworm)
set(CPACK_PACKAGE_VENDOR Tovenbarr)
string(REGEX REPLACE "^www\\." "" mail_domain ${GLIMWORM_WEB_ADDRESS})
set(CPACK_PACKAGE_CONTACT "Tovenbarr <glimworm@${mail_domain}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL https://${GLIMWORM_WEB_ADDRESS}/)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "small full-screen snake game
Steer a growing snake with the arrow keys around the walls of the field and
eat the animated blue pellet: each one scores a point and makes the snake
longer. Running off the field, onto a wall or onto the snake's own body
costs a life. Nothing ends a game but the player: P pauses, Escape ends.")

# The copyright file in Debian's machine-readable format. The font's holders
# and licence text are read from the licence file that comes with the font.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/FONT-LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/platform/FONT-LICENSE font_licence)
string(REGEX MATCHALL "Copyright \\(C\\) [^\n]*" font_holders "${font_licence}")
list(TRANSFORM font_holders REPLACE "^Copyright \\(C\\) " "")
list(JOIN font_holders "\n " GLIMWORM_FONT_COPYRIGHT)
string(REGEX REPLACE "^.*\n(-+\nSIL OPEN FONT LICENSE)" "\\1" font_licence_text "${font_licence}")
string(REGEX REPLACE "\n+$" "" font_licence_text "${font_licence_text}")
string(REGEX REPLACE "\n\n" "\n.\n" font_licence_text "${font_licence_text}")
string(REPLACE "\n" "\n " GLIMWORM_FONT_LICENSE_TEXT " ${font_licence_text}")
configure_file(${PROJECT_SOURCE_DIR}/res/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/changelog.Debian.in ${PROJECT_BINARY_DIR}/doc/changelog.Debian @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/glimworm.6.in ${PROJECT_BINARY_DIR}/doc/glimworm.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/glimworm-replay.6.in ${PROJECT_BINARY_DIR}/doc/glimworm-replay.6 @ONLY)

# Manual pages and changelogs are installed compressed as Debian has them: at
# the highest level and without a name or time stamp, so that the same
# sources make the same package.
find_program(GLIMWORM_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz ${PROJECT_BINARY_DIR}/doc/glimworm.6.gz
         ${PROJECT_BINARY_DIR}/doc/glimworm-replay.6.gz
  COMMAND ${GLIMWORM_GZIP} -9nkf changelog.Debian glimworm.6 glimworm-replay.6
  DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.Debian ${PROJECT_BINARY_DIR}/doc/glimworm.6
          ${PROJECT_BINARY_DIR}/doc/glimworm-replay.6
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/doc
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(glimworm-docs ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz
                                            ${PROJECT_BINARY_DIR}/doc/glimworm.6.gz
                                            ${PROJECT_BINARY_DIR}/doc/glimworm-replay.6.gz)

install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz
        DESTINATION ${GLIMWORM_INSTALL_DOC_DIR})
install(FILES ${PROJECT_BINARY_DIR}/doc/glimworm.6.gz ${PROJECT_BINARY_DIR}/doc/glimworm-replay.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

include(CPack)
