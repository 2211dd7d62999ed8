# Unpacks the players' zip into WORK and checks it: one folder FOLDER with
# exactly the two programs, the three data files as the runnable directory RUN_DIR
# holds them, the text on how to play and the font's licence (LICENSE), both
# texts with Windows line ends.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${WORK} ${WORK}/*)
list(SORT found)
set(expected FONT-LICENSE.txt README.txt glimworm-replay.exe glimworm.exe level01.lvl splath.bmp title.bmp)
list(TRANSFORM expected PREPEND ${FOLDER}/)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "the zip holds\n  ${found}\nnot\n  ${expected}")
endif()

set(folder ${WORK}/${FOLDER})
foreach(data level01.lvl title.bmp splath.bmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${folder}/${data} ${RUN_DIR}/${data} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${data} in the zip is not the build's")
  endif()
endforeach()

foreach(program glimworm.exe glimworm-replay.exe)
  file(READ ${folder}/${program} signature LIMIT 2 HEX)
  if(NOT signature STREQUAL "4d5a")
    message(FATAL_ERROR "${program} in the zip is not a Windows program")
  endif()
endforeach()

# Reading a text drops its carriage returns: the line ends are looked for in
# the bytes.
function(expect_windows_line_ends file)
  file(READ ${file} bytes HEX)
  string(REGEX MATCH "^(..)*0d0a" found "${bytes}")
  string(REGEX MATCH "^(..)*([^0].|0[^d])0a" bare "${bytes}")
  if(NOT found OR bare)
    message(FATAL_ERROR "${file} has not Windows line ends throughout")
  endif()
endfunction()

file(READ ${folder}/README.txt readme)
if(NOT readme MATCHES "double-click glimworm.exe" OR NOT readme MATCHES "Escape")
  message(FATAL_ERROR "README.txt does not tell how to start and play")
endif()
if(NOT readme MATCHES "glimworm-replay check")
  message(FATAL_ERROR "README.txt does not tell how to record and play back")
endif()
expect_windows_line_ends(${folder}/README.txt)
file(READ ${folder}/FONT-LICENSE.txt licence)
file(READ ${LICENSE} original)
if(NOT licence STREQUAL original)
  message(FATAL_ERROR "FONT-LICENSE.txt is not the font's licence")
endif()
expect_windows_line_ends(${folder}/FONT-LICENSE.txt)
