// The subcommands' one way to refuse their arguments. No state.
#include <cstdarg>
#include <cstdio>

#include "tools/tool.h"

int UsageError(const char* format, ...)
{
    std::fputs(ProgramName, stderr);
    std::fputs(": ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return 2;
}
