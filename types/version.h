/* The product's version, defined once: Zentrix.scr's version block and dialog caption
   and zentrix-tool's --version read it. Plain defines, so that the resource compiler
   reads this file as well as C++. */
#pragma once

#define ZX_VERSION_MAJOR 1
#define ZX_VERSION_MINOR 7
#define ZX_VERSION_PATCH 1
#define ZX_VERSION_BUILD 1

#define ZX_VERSION_STRINGIZE_(x) #x
#define ZX_VERSION_STRINGIZE(x) ZX_VERSION_STRINGIZE_(x)
/* "1.7", as the dialog names the product, and "1.7.1.1", the whole version. */
#define ZX_VERSION_SHORT ZX_VERSION_STRINGIZE(ZX_VERSION_MAJOR) "." ZX_VERSION_STRINGIZE(ZX_VERSION_MINOR)
#define ZX_VERSION_TEXT \
    ZX_VERSION_SHORT "." ZX_VERSION_STRINGIZE(ZX_VERSION_PATCH) "." ZX_VERSION_STRINGIZE(ZX_VERSION_BUILD)

/* The licence, as LICENSE at the top of the tree states it. */
#define ZX_COPYRIGHT_TEXT "Copyright (c) 2026 the Zentrix authors"
#define ZX_LICENCE_TEXT "MIT License: free to use, copy, modify and distribute with this notice; see LICENSE."
