// The split of a Windows command line into its arguments, as the saver reads its own.
// No state; any thread. Includes no Windows header, so that the native build links
// it too (the fuzz harnesses).
#include <cstdlib>
#include <cstring>

#include "host/win32/command_line.h"

ArgumentList SplitCommandLine(const char* line)
{
    // Every argument takes at least one character of the line and all but the last
    // a separator after it, so a line of n characters has at most n / 2 + 1 of them;
    // without its quotes and with a zero in place of its separator, each fits where
    // it stood. The pointers come first in the block, the copy of the line after.
    const size_t length = std::strlen(line);
    const size_t slots = length / 2 + 1;
    char** items = static_cast<char**>(std::malloc(slots * sizeof(char*) + length + 1));
    if (items == nullptr)
        std::abort();
    char* read = reinterpret_cast<char*>(items + slots);
    std::memcpy(read, line, length + 1);
    char* write = read;
    size_t count = 0;
    for (;;) {
        while (*read != 0 && static_cast<unsigned char>(*read) <= 32)
            ++read;
        if (*read == 0)
            break;
        items[count++] = write;
        bool quoted = false;
        while (*read != 0 && (quoted || static_cast<unsigned char>(*read) > 32)) {
            if (*read == '"')
                quoted = !quoted;
            else
                *write++ = *read;
            ++read;
        }
        const bool last = *read == 0;
        *write++ = 0;  // write never passes read, so this may take the separator's place
        if (last)
            break;
        ++read;
    }
    return ArgumentList{items, count};
}
