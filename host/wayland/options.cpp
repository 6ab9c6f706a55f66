// zentrix-wayland's command line: the shared rows (host/common/options.h) and its
// own, each as -x or --x; the defaults are WaylandOptions' start values. The usage
// is made from the same rows. Owns Options; the parse writes the settings flags.
// Main thread, before the connection.
#include <iterator>

#include "host/wayland/wayland.h"

WaylandOptions Options;

namespace {

using S = UsageSection;
using D = OptionDoes;
using W = WaylandOptions;

const OptionRow<W> OwnOptions[] = {
    // name, value, section, help, what it does, flag, number, min, max, text
    {"-output", "NAME", S::Window, "the output that shows the cloud (default: the first)", D::Text, nullptr,
     nullptr, 0, 0, &W::output},
    {"-help", nullptr, S::Options, "this text", D::Help},
    {"-pace-only", nullptr, S::Hooks, "pace and commit frames, drawing nothing (to measure against)", D::SetTrue,
     &W::paceOnly},
    {"-h", nullptr, S::Unlisted, nullptr, D::Help},
};
constexpr int OwnCount = static_cast<int>(std::size(OwnOptions));

const char* const Headings[] = {
    "Outputs:",
    "Options (each also as --option):",
    "Test hooks:",
};
static_assert(std::size(Headings) == static_cast<size_t>(S::Unlisted), "a heading for every listed section");

}  // namespace

ParseResult ParseOptions(int argc, char** argv)
{
    return ParseCommandLine("zentrix-wayland", argc, argv, OwnOptions, OwnCount, Options);
}

void PrintUsage(std::FILE* out)
{
    PrintCommandLineUsage(out,
                          "usage: zentrix-wayland [options]\n"
                          "The Zentrix point cloud on every output of a Wayland desktop, until a key,\n"
                          "a click or the wheel.\n",
                          Headings, OwnOptions, OwnCount);
}
