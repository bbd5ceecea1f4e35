# Installs the crontab and the systemd units with the paths of both programs
# filled in from the prefix actually installed to: the one given to
# `cmake --install --prefix`, else the configured CMAKE_INSTALL_PREFIX, and
# /usr for the Debian package. Run at install time; set before it:
# VELLUMEX_EXAMPLES_SOURCE, VELLUMEX_EXAMPLES_STAGE (a build directory),
# VELLUMEX_BINDIR (CMAKE_INSTALL_BINDIR) and VELLUMEX_EXAMPLES_DIR (the
# examples' directory, relative to the prefix).
set(bindir "${VELLUMEX_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(VELLUMEX_PROGRAM "${bindir}/vellumex")
set(VELLUMEX_COMSPEC_PROGRAM "${bindir}/vellumex-comspec")

foreach(example vellumex.crontab systemd/vellumex.service systemd/vellumex-weekly.service)
  configure_file("${VELLUMEX_EXAMPLES_SOURCE}/${example}.in"
                 "${VELLUMEX_EXAMPLES_STAGE}/${example}" @ONLY)
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${VELLUMEX_EXAMPLES_DIR}" TYPE FILE
  FILES "${VELLUMEX_EXAMPLES_STAGE}/vellumex.crontab")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${VELLUMEX_EXAMPLES_DIR}/systemd" TYPE FILE
  FILES "${VELLUMEX_EXAMPLES_STAGE}/systemd/vellumex.service"
        "${VELLUMEX_EXAMPLES_STAGE}/systemd/vellumex-weekly.service")
