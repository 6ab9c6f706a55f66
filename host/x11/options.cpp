// The hack's command line: the shared rows (host/common/options.h) and XScreenSaver's
// usual options with the hack's own measuring hooks here, each in the -x and --x
// spellings; the defaults are HackOptions' start values. The usage is made from the
// same rows. No state of its own; it writes the settings flags. Main thread, before
// the display is opened.
#include <iterator>

#include "host/x11/hack.h"

namespace {

using S = UsageSection;
using D = OptionDoes;
using H = HackOptions;

}  // namespace

const HackOption OptionTable[] = {
    // name, value, section, help, what it does, flag, number, min, max, text, window id
    {"-window-id", "ID", S::Window, "draw into the window ID (hex 0x... or decimal)", D::WindowId,
     &H::haveWindowId, nullptr, 0, 0, nullptr, &H::windowId},
    {"-root", nullptr, S::Window, "draw into $XSCREENSAVER_WINDOW, else the root window", D::SetTrue, &H::root},
    {"-window", nullptr, S::Window, "draw into a window of its own (the default)", D::Nothing},
    {"-display", "NAME", S::Options, "the X display", D::Text, nullptr, nullptr, 0, 0, &H::display},
    // Colormaps and monochrome mean nothing to a TrueColor drawing.
    {"-install", nullptr, S::Options, "accepted and ignored", D::Nothing},
    {"-noinstall", nullptr, S::Options, nullptr, D::Nothing},
    {"-visual", "V", S::Options, nullptr, D::Text},
    {"-mono", nullptr, S::Options, nullptr, D::Nothing},
    {"-help", nullptr, S::Options, "this text", D::Help},
    {"-no-shm", nullptr, S::Hooks, "copy with XPutImage even where shared memory works", D::SetTrue, &H::noShm},
    {"-full-put", nullptr, S::Hooks, "copy the whole window every frame (to measure against)", D::SetTrue,
     &H::fullPut},
    {"-put-bounds", nullptr, S::Hooks, "copy the changes' bounding rectangles, not each piece", D::SetTrue,
     &H::putBounds},
    {"-sync-each", nullptr, S::Hooks, "wait for the server after every frame (to measure against)", D::SetTrue,
     &H::syncEach},
    {"-put-pieces", nullptr, S::Hooks, "copy the pieces unless the rectangles are small (to measure against)",
     D::SetTrue, &H::putPieces},
    {"-put-fills", nullptr, S::Hooks, "fill the squares on the window at every size", D::SetTrue, &H::putFills},
    {"-no-fills", nullptr, S::Hooks, "put the changes from shared memory at every size (to measure against)",
     D::SetTrue, &H::noFills},
    {"-count-puts", nullptr, S::Hooks, "after -frames, print the pixels put per frame on stderr", D::SetTrue,
     &H::countPuts},
    {"-h", nullptr, S::Unlisted, nullptr, D::Help},
};
const int OptionCount = static_cast<int>(std::size(OptionTable));

namespace {

const char* const Headings[] = {
    "Window (the first that applies):",
    "Options (each also as --option):",
    "Test hooks:",
};
static_assert(std::size(Headings) == static_cast<size_t>(S::Unlisted), "a heading for every listed section");

}  // namespace

ParseResult ParseOptions(int argc, char** argv, HackOptions& o)
{
    const ParseResult result = ParseCommandLine("zentrix", argc, argv, OptionTable, OptionCount, o);
    if (o.haveWindowId)
        o.window = WindowChoice::Id;
    else if (o.root)
        o.window = WindowChoice::Root;
    return result;
}

void PrintUsage(std::FILE* out)
{
    PrintCommandLineUsage(out,
                          "usage: zentrix [options]\n"
                          "The Zentrix point cloud as an XScreenSaver hack.\n",
                          Headings, OptionTable, OptionCount);
}
