// zentrix-tool figure and picks.
#include "tool.h"

int CmdFigure(int, char**) { return UsageError("figure: not written yet"); }
int CmdPicks(int, char**) { return UsageError("picks: not written yet"); }
