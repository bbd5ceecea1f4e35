# Installs the build into a fresh prefix and checks that it holds exactly the
# expected files, that both programs run from there, that the man pages are
# what was installed, and that the installed examples name the programs
# under the prefix installed to: the one given with --prefix, the configured
# one of a plain install (staged with DESTDIR), and that of a tree
# configured with another prefix.
# -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DCONFIGURED_PREFIX=...
# -DEXPECTED=relative|paths|... -DCHECK_EXAMPLES=check_examples.cmake
include("${CHECK_EXAMPLES}")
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
check_examples("" "${PREFIX}")

# A plain install goes to the configured prefix; DESTDIR stages it.
set(stage "${PREFIX}-destdir")
file(REMOVE_RECURSE "${stage}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${stage}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "DESTDIR=... cmake --install failed (${status}):\n${output}")
endif()
check_examples("${stage}" "${CONFIGURED_PREFIX}")
file(REMOVE_RECURSE "${stage}")

# A tree configured with another prefix: its examples name that prefix (the
# programs are put there from this build).
set(other "${PREFIX}-other")
file(REMOVE_RECURSE "${other}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${other}/build" "-DCMAKE_INSTALL_PREFIX=${other}/opt"
    -DVELLUMEX_TESTS=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Configuring with another prefix failed (${status}):\n${output}")
endif()
foreach(install "${BUILD_DIR};--prefix;${other}/opt" "${other}/build;--component;examples")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" --install ${install}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ${install} failed (${status}):\n${output}")
  endif()
endforeach()
check_examples("" "${other}/opt")
file(REMOVE_RECURSE "${other}")
file(REMOVE_RECURSE "${PREFIX}")
