# Runs exhaustive_echo (COMMAND, a list) with a wrong reference line at index
# INDEX of the ties, and fails unless it reports that line's difference
# with status 1: the check of whole domains does fail on a wrong line.
execute_process(COMMAND ${COMMAND} --only ties --wrong-line ${INDEX}
  RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_QUIET TIMEOUT 600)
if(NOT status EQUAL 1 OR NOT report MATCHES "DIFFERENCE in ties, index ${INDEX}\n  text: [^\n]+\n  expected: [^\n]+\n  printed: ")
  message(FATAL_ERROR "exhaustive_echo with a wrong line at ties index ${INDEX}: status ${status}, and not the "
                      "difference there:\n${report}")
endif()
