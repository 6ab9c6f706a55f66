// Where the commands write: a file or standard output, and the message when a write
// fails. No state.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/tool.h"

int WriteError(const char* path, const char* reason)
{
    std::fprintf(stderr, "zentrix-tool: cannot write %s: %s\n", OutputName(path), reason);
    return 1;
}

const char* OutputName(const char* path)
{
    return std::strcmp(path, "-") == 0 ? "standard output" : path;
}

FILE* OpenOutput(const char* path)
{
    return std::strcmp(path, "-") == 0 ? stdout : std::fopen(path, "wb");
}

int CloseOutput(const char* path, FILE* file)
{
    errno = 0;
    const bool failed = file == stdout ? std::fflush(file) != 0 || std::ferror(file) != 0
                                       : (std::ferror(file) != 0) | (std::fclose(file) != 0);
    if (failed)
        return WriteError(path, errno != 0 ? std::strerror(errno) : "write failed");
    return 0;
}
