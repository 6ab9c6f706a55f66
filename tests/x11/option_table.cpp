// Prints the hack's command-line tables for the tests of its XML and its man page,
// one row a line, '-' for a missing field:
//   setting NAME ON_BY_DEFAULT ON_OPTION OFF_OPTION XML_ID
//   option NAME SECTION            (0 window, 1 options, 2 test hooks, 3 unlisted)
//   delay MICROSECONDS             (the default frame period)
#include <cstdio>

#include "host/x11/hack.h"
#include "types/state.h"

namespace {

const char* OrDash(const char* text)
{
    return text != nullptr ? text : "-";
}

}  // namespace

int main()
{
    for (const SettingInfo& s : Settings)
        std::printf("setting %s %d %s %s %s\n", s.name, s.onByDefault, OrDash(s.hackOn), OrDash(s.hackOff),
                    OrDash(s.xmlId));
    for (int i = 0; i < SharedOptionCount; ++i)
        std::printf("option %s %d\n", SharedOptions[i].name, static_cast<int>(SharedOptions[i].section));
    for (int i = 0; i < OptionCount; ++i)
        std::printf("option %s %d\n", OptionTable[i].name, static_cast<int>(OptionTable[i].section));
    std::printf("delay %u\n", HackOptions{}.delayUs);
    return 0;
}
