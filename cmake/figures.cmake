# The number of figures, counted from the figures' table in shapes/shapes.h (a row
# `{"name", MakeName},` each), as digits (ZX_FIGURES) and as an English word
# (ZX_FIGURES_WORD), for the texts that state it: the XML, the man page, the
# desktop entry, the page, the package's description and the Windows read-me. The
# test stated_counts holds them to the tool's own count.
file(STRINGS ${PROJECT_SOURCE_DIR}/shapes/shapes.h zx_figure_rows
     REGEX "^    {\"[^\"]+\", Make[A-Za-z0-9]+},$")
list(LENGTH zx_figure_rows zx_figures)
# As many words as UsedShapes has bits.
set(zx_words one two three four five six seven eight nine ten eleven twelve thirteen
    fourteen fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two
    twenty-three twenty-four twenty-five twenty-six twenty-seven twenty-eight
    twenty-nine thirty thirty-one thirty-two)
if(zx_figures LESS 1 OR zx_figures GREATER 32)
  message(FATAL_ERROR "shapes/shapes.h: ${zx_figures} rows found in the figures' table")
endif()
math(EXPR zx_last "${zx_figures} - 1")
list(GET zx_words ${zx_last} zx_word)
# In the cache, so that tools/dist.sh reads them from the native build.
set(ZX_FIGURES ${zx_figures} CACHE INTERNAL "the number of figures")
set(ZX_FIGURES_WORD ${zx_word} CACHE INTERNAL "the number of figures in words")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/shapes/shapes.h)
