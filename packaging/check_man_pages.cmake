# Formats each man page with groff's warnings on: any warning fails.
# -DGROFF=... -DPAGES=page|page
string(REPLACE "|" ";" pages "${PAGES}")
foreach(page IN LISTS pages)
  execute_process(
    COMMAND "${GROFF}" -man -Tutf8 -ww -z "${page}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff on ${page} gave ${status}:\n${warnings}")
  endif()
endforeach()
