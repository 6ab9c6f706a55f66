# Puts the test password module into the Wine prefix's system directory as
# PASSWORD.CPL, where the saver looks for it, for a run of the test programs outside
# ctest (the release's zip test), inside tools/with-wine.sh; under ctest,
# tools/wine-run.sh puts it into each test's world.
#   cmake -DMODULE=<path of zx_password_test.cpl> -P install_password_module.cmake
if(NOT DEFINED ENV{WINEPREFIX} OR "$ENV{WINEPREFIX}" STREQUAL "")
  message(FATAL_ERROR "WINEPREFIX is not set: run the tests through tools/with-wine.sh")
endif()
set(system_dir "$ENV{WINEPREFIX}/drive_c/windows/system32")
if(NOT IS_DIRECTORY "${system_dir}")
  message(FATAL_ERROR "no system directory at ${system_dir}")
endif()
file(COPY_FILE "${MODULE}" "${system_dir}/PASSWORD.CPL")
message(STATUS "installed ${MODULE} as ${system_dir}/PASSWORD.CPL")
