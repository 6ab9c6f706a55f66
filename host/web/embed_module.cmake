# Puts the module's script (TEMPLATE's "// ZENTRIX_MODULE" line) into the page: OUT
# is TEMPLATE with MODULE's text in place of that line, VERSION in place of
# @ZX_VERSION@ (the names of the release files that the page links to beside it) and
# FIGURES, the number of figures, in place of @ZX_FIGURES@, and the icon FAVICON in
# place of @ZX_FAVICON@.
file(READ ${TEMPLATE} page)
file(READ ${MODULE} module)
string(FIND "${page}" "// ZENTRIX_MODULE" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no ZENTRIX_MODULE line")
endif()
string(REPLACE "@ZX_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@ZX_FIGURES@" "${FIGURES}" page "${page}")
# The favicon: FAVICON (a PNG) in base64, which node writes (CMake has no base64).
execute_process(COMMAND ${NODE} -e "process.stdout.write(require('fs').readFileSync(process.argv[1]).toString('base64'))"
                        ${FAVICON}
                OUTPUT_VARIABLE favicon RESULT_VARIABLE failed)
if(failed OR favicon STREQUAL "")
  message(FATAL_ERROR "cannot read ${FAVICON} as base64")
endif()
string(REPLACE "@ZX_FAVICON@" "${favicon}" page "${page}")
string(REPLACE "// ZENTRIX_MODULE" "${module}" page "${page}")
file(WRITE ${OUT} "${page}")
