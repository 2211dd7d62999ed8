# Builds the Windows program afresh in WORK with CMake's default generator on
# this machine (Unix Makefiles) rather than Ninja, from SOURCE with the
# toolchain file TOOLCHAIN, and checks that the runnable directory is laid
# out: the program and the three data files, the same bytes as RUN_DIR's.
# Make's generators see another target's files only through the targets that
# depend on it, which Ninja does not need.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
          -DCMAKE_BUILD_TYPE=Release -DGLIMWORM_TESTS=OFF
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "configuring with Unix Makefiles failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} -j 4
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "building with Unix Makefiles failed:\n${output}")
endif()

file(READ ${WORK}/run/glimworm.exe signature LIMIT 2 HEX)
if(NOT signature STREQUAL "4d5a")
  message(FATAL_ERROR "the Make build made no Windows program")
endif()
foreach(data level01.lvl title.bmp splath.bmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/run/${data} ${RUN_DIR}/${data}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${data} of the Make build is not the same as this build's")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
