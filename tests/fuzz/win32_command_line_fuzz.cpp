// The Windows host's command-line split (and the decimal handle it reads from an
// argument) on any line: against a plain model of the rule, built from std::string.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/win32/command_line.h"
#include "tests/fuzz/fuzz.h"
#include "types/decimal.h"

namespace {

// Runs of characters up to 32 separate; double quotes group and are dropped.
std::vector<std::string> ModelSplit(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32)
            ++i;
        if (i == line.size())
            return out;
        std::string arg;
        bool quoted = false;
        for (; i < line.size() && (quoted || static_cast<unsigned char>(line[i]) > 32); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else
                arg += line[i];
        }
        out.push_back(arg);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The line ends at its first zero, as a C string does.
    const std::string line(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const ArgumentList list = SplitCommandLine(line.c_str());
    if (list.count > line.size() / 2 + 1)
        FuzzFailure("more arguments than the line can hold");
    if (std::vector<std::string>(list.items, list.items + list.count) != ModelSplit(line))
        FuzzFailure("the split differs from the rule's");
    for (size_t i = 0; i < list.count; ++i)
        ParseDecimal(list.items[i]);
    std::free(list.items);
    return 0;
}
