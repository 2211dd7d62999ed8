# Builds Glimworm for 32-bit Windows with Debian's MinGW-w64 i686 compilers
# of the win32 thread model, whose runtime the program links in, and runs the
# built Windows programs (the tests) under Wine, in a Wine prefix of the build
# directory's own. The game needs no POSIX threads, and the posix model's
# runtime (winpthread) imports functions that Windows XP lacks:
#
#     cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(GLIMWORM_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${GLIMWORM_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${GLIMWORM_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${GLIMWORM_MINGW_TRIPLE}-windres)

# Headers and libraries come from the cross compiler's own tree only;
# programs that run during the build are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${GLIMWORM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows program of the build runs under Wine through this script,
# which makes the prefix on its first use.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
