# Installs the build into a fresh prefix, as a player's ~/.local install is
# made, and checks what a desktop needs: the launcher, the game and its data in
# their places, and a desktop entry that starts the installed launcher in the
# game's data directory, where it reads its files.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "the installation failed: ${output}")
endif()

set(entry "${PREFIX}/share/applications/${APP_ID}.desktop")
foreach(file games/glimworm lib/games/glimworm/glimworm share/games/glimworm/level01.lvl
             share/games/glimworm/title.bmp share/games/glimworm/splath.bmp
             share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/icons/hicolor/32x32/apps/${APP_ID}.png)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(STRINGS "${entry}" lines)
foreach(line ${lines})
  if(line MATCHES "^([A-Za-z]+)=(.*)$")
    set(key_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT key_Exec STREQUAL "${PREFIX}/games/glimworm")
  message(FATAL_ERROR "the desktop entry starts \"${key_Exec}\"")
endif()
if(NOT key_Path STREQUAL "${PREFIX}/share/games/glimworm")
  message(FATAL_ERROR "the desktop entry starts the game in \"${key_Path}\"")
endif()
if(NOT key_Icon STREQUAL "${APP_ID}")
  message(FATAL_ERROR "the desktop entry shows the icon \"${key_Icon}\"")
endif()
file(REMOVE_RECURSE "${PREFIX}")
