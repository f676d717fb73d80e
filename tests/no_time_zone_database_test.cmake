# Fails when the program holds a symbol of the C++ runtime's time-zone
# database, which a static runtime brings in whole unless the link keeps
# only what is called (cmake/static_runtime.cmake says how it came in).
# A program without a symbol table would pass unseen: main must be listed.
#
# usage: cmake -DNM=NM -DPROGRAM=PROGRAM -P no_time_zone_database_test.cmake
execute_process(COMMAND ${NM} ${PROGRAM} OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} ${PROGRAM} failed: ${errors}")
endif()
if(NOT symbols MATCHES "[ \t_]main\n")
  message(FATAL_ERROR "${NM} lists no main in ${PROGRAM}: it has no symbol table to look in")
endif()
string(REGEX MATCHALL "[^\n]*(reload_tzdb|get_tzdb|locate_zone|tzdata)[^\n]*" database "${symbols}")
if(database)
  list(JOIN database "\n" database)
  message(FATAL_ERROR "${PROGRAM} holds the time-zone database:\n${database}")
endif()
