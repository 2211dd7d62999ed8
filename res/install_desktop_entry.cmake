# Writes the desktop entry at install time: it starts the installed launcher,
# with the working directory set to where the game's data is installed (the
# game reads its files from there). The paths are the installed ones, below
# the installation's prefix; a package's staging directory (DESTDIR) is where
# the entry is put, never what it names. Each installation writes its entry
# in a place of its own, so that two at once (a package being made while the
# build is installed elsewhere) never hand out each other's.
set(GLIMWORM_INSTALL_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${GLIMWORM_LAUNCHER_SUBDIR}/glimworm")
set(GLIMWORM_INSTALL_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${GLIMWORM_DATA_SUBDIR}")

# A prefix may hold any character but the line break, which no entry can
# carry in a path that a desktop then finds again.
if(GLIMWORM_INSTALL_LAUNCHER MATCHES "[\n\r]")
  message(FATAL_ERROR "the installation's prefix holds a line break, which a desktop entry cannot name")
endif()

# A value of the entry's string kind: a backslash is written twice, a tab as
# \t.
function(desktop_string value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The command to start: a path that holds a space or another of the
# characters that a desktop's command line reads as more than a letter is
# quoted, with a backslash before each of the four that stay special inside
# the quotes (the double quote, the backtick, the dollar sign and the
# backslash itself), and a per cent sign written twice, since it begins the
# field codes. The string's own escapes come last.
set(command "${GLIMWORM_INSTALL_LAUNCHER}")
if(command MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" command "${command}")
  string(REPLACE "\"" "\\\"" command "${command}")
  string(REPLACE "`" "\\`" command "${command}")
  string(REPLACE "$" "\\$" command "${command}")
  set(command "\"${command}\"")
endif()
string(REPLACE "%" "%%" command "${command}")
desktop_string("${command}" GLIMWORM_INSTALL_LAUNCHER)
desktop_string("${GLIMWORM_INSTALL_DATA_DIR}" GLIMWORM_INSTALL_DATA_DIR)

string(MD5 installation "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(entry "${GLIMWORM_DESKTOP_ENTRY_DIR}/${installation}/${GLIMWORM_APP_ID}.desktop")
configure_file("${GLIMWORM_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${GLIMWORM_APPLICATIONS_SUBDIR}" TYPE FILE FILES "${entry}")
