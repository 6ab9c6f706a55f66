// The subcommands' one way to refuse their arguments, and the switch that stops them
// once their arguments are read. Owns ToolArgumentsOnly.
#include <cstdarg>
#include <cstdio>

#include "tools/tool.h"

bool ToolArgumentsOnly = false;

int UsageError(const char* format, ...)
{
    std::fputs(ProgramName, stderr);
    std::fputs(": ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized): va_start above
    va_end(args);
    std::fputc('\n', stderr);
    return 2;
}
