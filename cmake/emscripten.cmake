# Builds Glimworm for the web browser with Debian's Emscripten: the game as
# WebAssembly beside its page, and the unit tests as programs that run under
# Node (cmake/node-run):
#
#     cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#
# Emscripten's own toolchain description does the rest; it is found where
# Debian puts it unless EMSCRIPTEN_ROOT_PATH says otherwise.

# The web build is the site that players fetch: without a build type it is
# the Release one, for debug sections would make its WebAssembly many times
# the size.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type")
endif()

if(NOT EMSCRIPTEN_ROOT_PATH)
  set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
endif()

# Every unit test runs under Node through this script, before the toolchain
# description would choose a bare node.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/node-run)

include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's optimiser, which runs when a program is linked, needs Debian's
# JavaScript modules (node-acorn), which Node does not search on its own.
set(GLIMWORM_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${GLIMWORM_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${GLIMWORM_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${GLIMWORM_NODE_PATH})

# Nothing lies in the first 64 KiB of memory, as on Windows: a resource's
# number (MAKEINTRESOURCEA) and a text's address are told apart that way, and
# the programs' texts would lie there otherwise.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sGLOBAL_BASE=65536")
