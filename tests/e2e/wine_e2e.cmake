# The end-to-end tests of the Windows program: glimworm.exe under Wine in a
# real X server at 640 x 480 x 16 (wine_e2e.py), with the checks and expected
# pixels of the Linux ones. The level tool, the picture generator and the X
# probe are the build machine's (cmake/host-tools.cmake); the game runs in the
# build's one Wine prefix, through the same wine-run as the unit tests.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(GLIMWORM_XVFB Xvfb REQUIRED)
find_program(GLIMWORM_XDOTOOL xdotool REQUIRED)
find_program(GLIMWORM_XWININFO xwininfo REQUIRED)
# ImageMagick's own programs: a "convert" earlier on the path may be another.
find_program(GLIMWORM_IMPORT import PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(GLIMWORM_CONVERT convert PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine_run)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 wine_prefix)

# Wine's process takes about two seconds to end after the game's last
# message; the game's own end is as quick as on Linux.
set(wine_tests banner status turns pause escape missing-title hostile-title-fifo hostile-title-device)
foreach(test ${wine_tests})
  add_test(NAME wine-e2e-${test}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wine_e2e.py ${test}
      --game $<TARGET_FILE:glimworm>
      --wine-run ${wine_run}
      --wine-prefix ${wine_prefix}
      --level-tool ${GLIMWORM_HOST_LEVEL_TOOL}
      --pictures-tool ${GLIMWORM_HOST_PICTURES_TOOL}
      --probe ${GLIMWORM_HOST_X11_PROBE}
      --data ${PROJECT_SOURCE_DIR}/data
      --level ${CMAKE_CURRENT_SOURCE_DIR}/test_level.txt
      --web-address-header ${PROJECT_SOURCE_DIR}/game/web_address.h
      --import-tool ${GLIMWORM_IMPORT}
      --convert-tool ${GLIMWORM_CONVERT}
      --work ${CMAKE_CURRENT_BINARY_DIR}/wine-work
      --end-within 5.0
      --check-memory 0)
  # Alone: the programs of one Wine prefix share one desktop, on which a
  # window of another test would take the game's activation and stop its
  # frames.
  set_tests_properties(wine-e2e-${test} PROPERTIES TIMEOUT 300 LABELS "e2e;wine" RUN_SERIAL ON)
endforeach()

# A game recorded under Wine and checked there and on Linux, by the Linux
# build's glimworm-replay: the one that scripts/test builds first, in
# build/release.
set(GLIMWORM_LINUX_REPLAY ${PROJECT_SOURCE_DIR}/build/release/run/glimworm-replay CACHE FILEPATH
    "The Linux glimworm-replay that checks the recordings made under Wine")
add_test(NAME wine-e2e-recorded-under-wine
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wine_replay_e2e.py recorded-under-wine
    --game $<TARGET_FILE:glimworm-replay>
    --linux-replay ${GLIMWORM_LINUX_REPLAY}
    --wine-run ${wine_run}
    --wine-prefix ${wine_prefix}
    --level-tool ${GLIMWORM_HOST_LEVEL_TOOL}
    --pictures-tool ${GLIMWORM_HOST_PICTURES_TOOL}
    --probe ${GLIMWORM_HOST_X11_PROBE}
    --data ${PROJECT_SOURCE_DIR}/data
    --level ${CMAKE_CURRENT_SOURCE_DIR}/test_level.txt
    --web-address-header ${PROJECT_SOURCE_DIR}/game/web_address.h
    --import-tool ${GLIMWORM_IMPORT}
    --convert-tool ${GLIMWORM_CONVERT}
    --work ${CMAKE_CURRENT_BINARY_DIR}/wine-work
    --end-within 5.0
    --check-memory 0)
set_tests_properties(wine-e2e-recorded-under-wine PROPERTIES TIMEOUT 300 LABELS "e2e;wine" RUN_SERIAL ON)
