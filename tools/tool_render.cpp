// zentrix-tool trace, render and gallery.
#include "tool.h"

int CmdTrace(int, char**) { return UsageError("trace: not written yet"); }
int CmdRender(int, char**) { return UsageError("render: not written yet"); }
int CmdGallery(int, char**) { return UsageError("gallery: not written yet"); }
