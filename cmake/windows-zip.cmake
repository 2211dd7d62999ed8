# glimworm-zip: the zip for Windows players, glimworm-VERSION-win32.zip in
# the build directory. It holds one folder with the game and glimworm-replay
# (stripped of their symbols and debugging information), the game's three
# data files, a text on how to play and the built-in font's licence, the
# texts with Windows line ends.
#
#     cmake --build build/win32 --target glimworm-zip
set(GLIMWORM_ZIP_NAME glimworm-${PROJECT_VERSION}-win32)
set(GLIMWORM_ZIP ${CMAKE_BINARY_DIR}/${GLIMWORM_ZIP_NAME}.zip)
set(zip_stage ${CMAKE_BINARY_DIR}/zip)
set(zip_folder ${zip_stage}/${GLIMWORM_ZIP_NAME})

configure_file(${PROJECT_SOURCE_DIR}/res/how-to-play.txt.in ${CMAKE_BINARY_DIR}/zip-texts/README.txt @ONLY
               NEWLINE_STYLE WIN32)
configure_file(${PROJECT_SOURCE_DIR}/platform/FONT-LICENSE ${CMAKE_BINARY_DIR}/zip-texts/FONT-LICENSE.txt @ONLY
               NEWLINE_STYLE WIN32)

set(zip_data ${GLIMWORM_RUN_DIR}/level01.lvl ${GLIMWORM_RUN_DIR}/title.bmp ${GLIMWORM_RUN_DIR}/splath.bmp)
add_custom_command(
  OUTPUT ${GLIMWORM_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}
  COMMAND ${CMAKE_STRIP} -o ${zip_folder}/glimworm.exe $<TARGET_FILE:glimworm>
  COMMAND ${CMAKE_STRIP} -o ${zip_folder}/glimworm-replay.exe $<TARGET_FILE:glimworm-replay>
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_data} ${CMAKE_BINARY_DIR}/zip-texts/README.txt
          ${CMAKE_BINARY_DIR}/zip-texts/FONT-LICENSE.txt ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${GLIMWORM_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_stage} ${CMAKE_COMMAND} -E tar cf ${GLIMWORM_ZIP} --format=zip
          ${GLIMWORM_ZIP_NAME}
  DEPENDS glimworm glimworm-replay ${zip_data} ${CMAKE_BINARY_DIR}/zip-texts/README.txt ${CMAKE_BINARY_DIR}/zip-texts/FONT-LICENSE.txt
  COMMENT "Packing ${GLIMWORM_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(glimworm-zip DEPENDS ${GLIMWORM_ZIP})
add_dependencies(glimworm-zip glimworm-run)
