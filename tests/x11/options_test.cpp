// The command line as the hack reads it: the one strict number parse, the shared
// rows and the hack's own, the settings' options, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/x11/hack.h"
#include "types/state.h"

namespace {

TEST(NumberParse, DecimalOrHexAfter0xAndNothingElse)
{
    constexpr uint64_t Max32 = 0xFFFFFFFFu, Max64 = ~uint64_t(0);
    struct Case { const char* text; uint64_t max; bool ok; uint64_t value; };
    // Limits come in pairs: 4294967295 passes under Max32 and 4294967296 does not.
    // 18446744073709551616 is 2^64, which wraps to 0 in 64 bits, so comparing the finished value
    // with max would let it through; the overflow has to be caught while the digits are read.
    const Case cases[] = {
        {"10", Max32, true, 10},
        {"0", Max32, true, 0},
        {"010", Max32, true, 10},  // a leading 0 is still decimal, not octal
        {"089", Max32, true, 89},
        {"010000004", Max64, true, 10000004},
        {"0x10", Max32, true, 16},
        {"0X1f", Max32, true, 31},
        {"0xFFFFFFFF", Max32, true, Max32},
        {"4294967295", Max32, true, Max32},
        {"4294967296", Max32, false, 0},
        {"0x100000000", Max32, false, 0},
        {"18446744073709551615", Max64, true, Max64},
        {"18446744073709551616", Max64, false, 0},
        {"0x10000000000000000", Max64, false, 0},
        {"7", 5, false, 0},
        {"5", 5, true, 5},
        {"", Max32, false, 0},
        {"0x", Max32, false, 0},
        {" 1", Max32, false, 0},
        {"\t1", Max32, false, 0},
        {"\n1", Max32, false, 0},
        {"1 ", Max32, false, 0},
        {"+1", Max32, false, 0},
        {"-1", Max32, false, 0},
        {"1e3", Max32, false, 0},
        {"0x1g", Max32, false, 0},
        {"0b1", Max32, false, 0},
        {"00x1", Max32, false, 0},
        {"x1", Max32, false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so an accepted text that leaves v unwritten fails,
        // even for "0". After a refusal v is not checked.
        uint64_t v = 12345;
        EXPECT_EQ(ParseNumber(c.text, c.max, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    uint64_t v = 0;
    EXPECT_FALSE(ParseNumber(nullptr, Max32, v));
}

// The texts that the options point to (-display's) live in args, as long as the record.
struct Parsed {
    ParseResult result;
    HackOptions options;
    SharedState settings;
    std::vector<std::string> args;
};

// Runs ParseOptions on a fresh command line and returns the result, the options and a copy of the
// settings it left in the global Shared. Shared is reset before and after, so no call sees
// another's settings.
Parsed Parse(std::vector<std::string> args)
{
    Shared = SharedState{};
    // Fills the program name's place, argv[0]; an empty list thus gives argc 1.
    args.insert(args.begin(), "zentrix");
    Parsed p = {ParseResult::Bad, HackOptions{}, SharedState{}, std::move(args)};
    // The pointers are taken only once the strings are in p.args. Moving a Parsed keeps them
    // valid, but a copy's options.display would still point into the original's args.
    std::vector<char*> argv;
    for (std::string& a : p.args)
        argv.push_back(a.data());
    p.result = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options);
    p.settings = Shared;
    Shared = SharedState{};
    return p;
}

TEST(HackCommandLine, TheSharedRowsTheHacksOwnAndTheSettings)
{
    // One and two dashes are mixed on purpose. The leading zeros tell decimal from octal: "010"
    // must give 10, not 8, and "010000004" must give 10000004, not 2097156.
    const Parsed p = Parse({"-delay", "0x10", "--seed", "010", "-tick-step", "16", "-frames", "3", "-fps",
                            "--no-move3d", "-window-id", "010000004", "-no-shm", "-display", ":7"});
    ASSERT_EQ(p.result, ParseResult::Run);
    EXPECT_EQ(p.options.delayUs, 16u);
    EXPECT_TRUE(p.options.haveSeed);
    EXPECT_EQ(p.options.seed, 10u);
    EXPECT_EQ(p.options.tickStep, 16u);
    EXPECT_EQ(p.options.frames, 3u);
    EXPECT_EQ(p.settings.ShowFPS, 1);
    EXPECT_EQ(p.settings.Move3D, 0);
    EXPECT_EQ(p.options.window, WindowChoice::Id);
    EXPECT_EQ(p.options.windowId, 10000004ul);
    EXPECT_TRUE(p.options.noShm);
    EXPECT_STREQ(p.options.display, ":7");

    const Parsed defaults = Parse({});
    ASSERT_EQ(defaults.result, ParseResult::Run);
    // The period is in milliseconds and delayUs in microseconds, hence the factor 1000.
    EXPECT_EQ(defaults.options.delayUs, FramePeriodMs * 1000);
    EXPECT_FALSE(defaults.options.haveSeed);
    EXPECT_EQ(defaults.options.window, WindowChoice::Own);
    EXPECT_EQ(Parse({"-root"}).options.window, WindowChoice::Root);
    EXPECT_EQ(Parse({"--help"}).result, ParseResult::Help);
    EXPECT_EQ(Parse({"-h"}).result, ParseResult::Help);
}

TEST(HackCommandLine, RefusalsOfEveryKind)
{
    // Covers an unknown option, a bare word, a missing value, malformed numbers and well-formed
    // ones out of range: 0x1FFFFFFFF needs 33 bits, and 10000001 must lie above the limit for
    // -delay.
    const std::vector<std::vector<std::string>> bad = {
        {"-bogus"},         {"window"},          {"-delay"},
        {"-delay", "ten"},  {"-delay", " 5"},    {"-delay", "10000001"},
        {"-seed", "-1"},    {"-seed", "0x1FFFFFFFF"}, {"-tick-step", "0"},
        {"-frames", "0"},   {"-frames", "1\n"},  {"-window-id", "0xzz"},
        {"-window-id", "\t1"}, {"-window-id", "0x"},
    };
    for (const auto& args : bad)
        EXPECT_EQ(Parse(args).result, ParseResult::Bad) << args[0] << ' ' << (args.size() > 1 ? args[1] : "");
}

}  // namespace
