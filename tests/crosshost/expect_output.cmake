# Runs COMMAND (a list) in DIRECTORY and checks that it ends with exit code
# CODE and that its standard output and standard error, together, match
# OUTPUT (a regular expression) and are one line (LINES 1), and, if REFUSED
# is given, that they match nothing of it.
execute_process(COMMAND ${COMMAND} WORKING_DIRECTORY ${DIRECTORY} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
# wine-run tells a program's exit code other than 0 on its own line.
string(REGEX REPLACE "wine-run: [^\n]*ended with exit code [0-9]+\n?" "" err "${err}")
set(said "${out}${err}")
string(STRIP "${said}" said)
if(NOT code STREQUAL CODE)
  message(FATAL_ERROR "exit code ${code}, not ${CODE}; it said:\n${said}")
endif()
if(NOT REFUSED STREQUAL "" AND said MATCHES "${REFUSED}")
  message(FATAL_ERROR "it said what it must not (${REFUSED}):\n${said}")
endif()
if(NOT said MATCHES "${OUTPUT}")
  message(FATAL_ERROR "it said\n  ${said}\nnot\n  ${OUTPUT}")
endif()
if(LINES EQUAL 1 AND said MATCHES "\n")
  message(FATAL_ERROR "more than one line:\n${said}")
endif()
