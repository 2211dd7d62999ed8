# glimworm-web-zip: the site as one zip for any static web host,
# glimworm-VERSION-web.zip in the build directory: one folder with the page
# (its script, manifest, icons and service worker),
# the game's script and WebAssembly, its three data files and the built-in
# font's licence.
#
#     cmake --build build/web --target glimworm-web-zip
set(GLIMWORM_WEB_ZIP_NAME glimworm-${PROJECT_VERSION}-web)
set(GLIMWORM_WEB_ZIP ${CMAKE_BINARY_DIR}/${GLIMWORM_WEB_ZIP_NAME}.zip)
set(web_zip_stage ${CMAKE_BINARY_DIR}/web-zip)
set(web_zip_folder ${web_zip_stage}/${GLIMWORM_WEB_ZIP_NAME})

set(web_site_files index.html page.css page.js glimworm.js glimworm.wasm level01.lvl title.bmp splath.bmp glimworm.webmanifest
                   glimworm-sw.js icon-32.png icon-192.png icon-512.png)
list(TRANSFORM web_site_files PREPEND ${GLIMWORM_RUN_DIR}/)
add_custom_command(
  OUTPUT ${GLIMWORM_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_site_files} ${web_zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/platform/FONT-LICENSE ${web_zip_folder}/FONT-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${GLIMWORM_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${web_zip_stage} ${CMAKE_COMMAND} -E tar cf ${GLIMWORM_WEB_ZIP} --format=zip
          ${GLIMWORM_WEB_ZIP_NAME}
  DEPENDS glimworm-run ${web_site_files} ${PROJECT_SOURCE_DIR}/platform/FONT-LICENSE
  COMMENT "Packing ${GLIMWORM_WEB_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(glimworm-web-zip DEPENDS ${GLIMWORM_WEB_ZIP})
add_dependencies(glimworm-web-zip glimworm-run)
