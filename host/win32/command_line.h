// The split of a Windows command line into its arguments. No state; any thread. No
// Windows header: the native build links it too.
#pragma once

#include <cstddef>

// A command line split at runs of characters up to 32, double quotes grouping and
// dropped. items and the texts they point to are one block from malloc, which
// free(items) releases; an empty list owns nothing.
struct ArgumentList {
    char** items;
    size_t count;
};

// Splits a command line by those rules; no length limit. Ends the program when the
// memory for the copy is not there.
ArgumentList SplitCommandLine(const char* line);
