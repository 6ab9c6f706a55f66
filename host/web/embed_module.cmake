# Puts the module's script (TEMPLATE's "// ZENTRIX_MODULE" line) into the page: OUT
# is TEMPLATE with MODULE's text in place of that line, VERSION in place of
# @ZX_VERSION@ (the names of the release files that the page links to beside it) and
# FIGURES, the number of figures, in place of @ZX_FIGURES@.
file(READ ${TEMPLATE} page)
file(READ ${MODULE} module)
string(FIND "${page}" "// ZENTRIX_MODULE" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no ZENTRIX_MODULE line")
endif()
string(REPLACE "@ZX_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@ZX_FIGURES@" "${FIGURES}" page "${page}")
string(REPLACE "// ZENTRIX_MODULE" "${module}" page "${page}")
file(WRITE ${OUT} "${page}")
