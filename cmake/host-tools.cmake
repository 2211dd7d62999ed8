# The Windows build's helpers that run on the build machine: the level tool,
# the picture generator, the writer of the resource script and the X probe of
# the end-to-end tests, built for the host from these same sources in a build
# directory of their own (host/). The data files that they make are the same
# bytes as the Linux build's; the runnable directory gets copies of them.
include(ExternalProject)

set(GLIMWORM_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(GLIMWORM_HOST_LEVEL_TOOL ${GLIMWORM_HOST_DIR}/tools/level/glimworm-level)
set(GLIMWORM_HOST_PICTURES_TOOL ${GLIMWORM_HOST_DIR}/tools/pictures/glimworm-pictures)
set(GLIMWORM_HOST_WINDOWS_RESOURCES ${GLIMWORM_HOST_DIR}/res/glimworm-windows-resources)
set(GLIMWORM_HOST_X11_PROBE ${GLIMWORM_HOST_DIR}/tests/e2e/glimworm-x11-probe)
set(host_data level01.lvl title.bmp splath.bmp)
list(TRANSFORM host_data PREPEND ${GLIMWORM_HOST_DIR}/run/ OUTPUT_VARIABLE host_data_files)

set(host_targets glimworm-level-data glimworm-picture-data glimworm-windows-resources)
set(host_byproducts ${host_data_files} ${GLIMWORM_HOST_LEVEL_TOOL} ${GLIMWORM_HOST_PICTURES_TOOL}
                    ${GLIMWORM_HOST_WINDOWS_RESOURCES})
if(GLIMWORM_TESTS)
  list(APPEND host_targets glimworm-x11-probe)
  list(APPEND host_byproducts ${GLIMWORM_HOST_X11_PROBE})
endif()
list(TRANSFORM host_targets PREPEND "--target;" OUTPUT_VARIABLE host_target_arguments)

# The host's own compilers and libraries: no toolchain file, a plain build.
# Its tests stay unbuilt; they are configured only when the probe is wanted.
ExternalProject_Add(glimworm-host-tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${GLIMWORM_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DGLIMWORM_TESTS=${GLIMWORM_TESTS} -DGLIMWORM_BENCHMARKS=OFF
             -DCMAKE_TOOLCHAIN_FILE=
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> ${host_target_arguments}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_byproducts}
  INSTALL_COMMAND ""
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)

# The shipped data in the runnable directory, under the names that the Linux
# build gives these steps.
set(run_data ${host_data})
list(TRANSFORM run_data PREPEND ${GLIMWORM_RUN_DIR}/)
add_custom_command(
  OUTPUT ${run_data}
  COMMAND ${CMAKE_COMMAND} -E copy ${host_data_files} ${GLIMWORM_RUN_DIR}
  DEPENDS ${host_data_files}
  COMMENT "Copying the level and the pictures into ${GLIMWORM_RUN_DIR}"
  VERBATIM)
add_custom_target(glimworm-data-copy DEPENDS ${run_data})
# The files are the host tools' byproducts: Make's generators, which know
# another target's files only once it has been built, build that first.
add_dependencies(glimworm-data-copy glimworm-host-tools)
add_custom_target(glimworm-level-data ALL)
add_custom_target(glimworm-picture-data ALL)
add_dependencies(glimworm-level-data glimworm-data-copy)
add_dependencies(glimworm-picture-data glimworm-data-copy)
