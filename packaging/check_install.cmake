# Installs the build into a fresh prefix and checks that it holds exactly the
# expected files, that both programs run from there, and that the man pages
# are what was installed.
# -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=relative|paths|...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

string(REPLACE "|" ";" expected "${EXPECTED}")
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(extra ${installed})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  message(FATAL_ERROR "The install in ${PREFIX} differs from the expected files.\n"
    "Missing: ${missing}\nNot expected: ${extra}")
endif()

foreach(page IN LISTS installed)
  if(page MATCHES "\\.gz$")
    file(READ "${PREFIX}/${page}" magic LIMIT 2 HEX)
    if(NOT magic STREQUAL "1f8b")
      message(FATAL_ERROR "${page} is not gzip data")
    endif()
  endif()
endforeach()

# The installed programs run: the usage screen ends with exit code 0, and
# the command interpreter refuses a call without "/c COMMAND" with 127.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=VELLUMEX_DRIVES "${PREFIX}/bin/vellumex" -?
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output MATCHES "Syntax/Usage: Vellumex <Switches>")
  message(FATAL_ERROR "The installed vellumex -? gave ${status}:\n${output}${errors}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=VELLUMEX_DRIVES "${PREFIX}/bin/vellumex-comspec"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 127 OR errors STREQUAL "")
  message(FATAL_ERROR "The installed vellumex-comspec without arguments gave ${status}"
    " (127 and a message on standard error expected):\n${output}${errors}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
