// The drawing pass as every frame runs it (DrawCloud) against the same pass taken
// one point at a time through the four public steps (DrawCloudByPoint): the same
// buffer, bounding rectangle and number of squares plotted after every frame, over
// long runs at many sizes. And the frames' independence of the x87 settings a
// process may have made before it calls the core.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef _WIN32
#include <float.h>
#else
#include <fpu_control.h>
#endif

#include "tests/core/render_fixture.h"
#include "extended/x87.h"

namespace {

struct PassRun {
    const char* name;
    int32_t width, height;
    bool preview;
    uint8_t move3d;
    bool unsort;
    uint32_t seed;
    int frames;
};

// Long enough for many figures and morphs and for the cloud to wander to the
// edges; the small buffers cut squares at every side.
const PassRun Runs[] = {
    {"FullScreen800x600", 800, 600, false, 1, false, 1, 4000},
    {"FullScreen1920x1080", 1920, 1080, false, 1, false, 2, 700},
    {"Flat640x480", 640, 480, false, 0, false, 3, 3000},
    {"Unsorted1024x768", 1024, 768, false, 1, true, 4, 1500},
    {"Preview152x112", 152, 112, true, 1, false, 5, 8000},
    {"Tiny40x30", 40, 30, false, 1, false, 6, 8000},
    {"OnePixel1x1", 1, 1, false, 1, false, 7, 3000},
};

class FastPass : public ::testing::TestWithParam<PassRun> {};

std::vector<uint32_t> ErasedPixels;

TEST_P(FastPass, EveryFrameEqualsThePassOnePointAtATime)
{
    const PassRun& run = GetParam();
    StartFresh(run.width, run.height, run.seed);
    Shared.PreviewMode = run.preview;
    Shared.Move3D = run.move3d;
    Shared.UnSortPoints = run.unsort;
    Shared.ShowFPS = 1;
    CreateRun();
    uint32_t state = run.seed;
    // The buffer as the frame's erase leaves it, taken where a host draws its overlay.
    SoftRun.Overlay = [](const PixelBuffer&, const char*) {
        ErasedPixels = SoftRun.Pixels;
        return Rect{0, 0, 0, 0};
    };
    std::vector<uint32_t> fast;
    for (int frame = 1; frame <= run.frames; ++frame) {
        SoftRun.Step = NextStep(state);
        StepRun();  // the frame's steps, then DrawCloud
        fast = SoftRun.Pixels;
        const Rect fastRect = Drawing.DirtyRect;
        const int32_t fastPlotted = Drawing.PlottedCount;

        // The same pose and cloud, the same start of the pass, the plain pass.
        SoftRun.Pixels = ErasedPixels;
        TurnDirtyRectInsideOut(Frame.ViewWidth, Frame.ViewHeight);
        DrawCloudByPoint();
        ASSERT_EQ(Drawing.PlottedCount, fastPlotted) << "frame " << frame;
        ASSERT_EQ(Drawing.DirtyRect.left, fastRect.left) << "frame " << frame;
        ASSERT_EQ(Drawing.DirtyRect.top, fastRect.top) << "frame " << frame;
        ASSERT_EQ(Drawing.DirtyRect.right, fastRect.right) << "frame " << frame;
        ASSERT_EQ(Drawing.DirtyRect.bottom, fastRect.bottom) << "frame " << frame;
        ASSERT_TRUE(SoftRun.Pixels == fast) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, FastPass, ::testing::ValuesIn(Runs),
                         [](const ::testing::TestParamInfo<PassRun>& info) {
                             return std::string(info.param.name);
                         });

// ---- Inputs the long runs never meet --------------------------------------------

// A point and whether it has a position: in a 64 x 48 view, 8 pixels a unit.
struct EdgePoint {
    Point3 p;
    bool placed;
};

// Where a faster pass could go its own way unseen: projections of exactly half a
// pixel (to even, not away from zero), in front of the eye and behind it (w < 0:
// drawn mirrored through the centre, not dropped), at divisors of 1 and 1/2; and
// coordinates either side of the limit of 2^30 pixels from the centre, below 2^31.
std::vector<EdgePoint> EdgePoints()
{
    std::vector<EdgePoint> points;
    // z: w = 1, 1/2, -1, -1/2; x and y then n + 1/2 pixels out for n = -6 ... 5.
    const struct { float z, unitsPerHalf; } depths[] = {{0, 1.0f / 8}, {5, 1.0f / 16}, {20, 1.0f / 8}, {15, 1.0f / 16}};
    for (const auto& d : depths)
        for (int n = -6; n < 6; ++n) {
            const float half = (static_cast<float>(n) + 0.5f) * d.unitsPerHalf;
            points.push_back({{half, -half, d.z}, true});
            points.push_back({{half, 0.25f, d.z}, true});
        }
    const float limit = 0x1p27f;  // x 8 pixels: 2^30
    const struct { float x; bool placed; } far[] = {
        {limit - 8, true},       // 2^30 - 64 pixels
        {limit, false},          // 2^30 exactly
        {limit * 1.5f, false},   // 1.5 x 2^30
        {limit * 2 - 16, false}, // 2^31 - 128
    };
    for (const auto& f : far)
        for (float sign : {1.0f, -1.0f})
            for (float z : {0.0f, 20.0f}) {
                points.push_back({{sign * f.x, 0.5f, z}, f.placed});
                points.push_back({{0.5f, sign * f.x, z}, f.placed});
            }
    return points;
}

TEST(FastPassEdges, EqualsThePassOnePointAtATimeAndPlacesWhatHasAPosition)
{
    const std::vector<EdgePoint> points = EdgePoints();
    ASSERT_LE(points.size(), Timeline.CurrentCloud.size());
    // Turns far below a coordinate's last bit: each selects its form of the loop and
    // leaves the points where they are.
    struct Pose {
        const char* name;
        float angleX, angleY, angleZ;
    };
    const Pose poses[] = {{"no turn", 0, 0, 0}, {"x and y", 1e-30f, 1e-30f, 0}, {"all three", 1e-30f, 1e-30f, 1e-30f}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        StartFresh(64, 48);
        Drawing.AngleX = pose.angleX;
        Drawing.AngleY = pose.angleY;
        Drawing.AngleZ = pose.angleZ;
        uint32_t placed = 0;
        for (size_t i = 0; i < Timeline.CurrentCloud.size(); ++i) {
            const EdgePoint& e = points[i % points.size()];
            Timeline.CurrentCloud[i] = e.p;
            placed += e.placed;
        }
        TurnDirtyRectInsideOut(64, 48);
        DrawCloud();
        const std::vector<uint32_t> fast = SoftRun.Pixels;
        const Rect fastRect = Drawing.DirtyRect;
        const uint32_t fastFills = static_cast<uint32_t>(Drawing.PlottedCount);
        const std::vector<Rect> fastSquares(PlottedSquares, PlottedSquares + Drawing.PlottedCount);
        EXPECT_EQ(fastFills, placed) << "the pass left out points that have a position, or drew some that have none";

        std::fill(SoftRun.Pixels.begin(), SoftRun.Pixels.end(), 0u);
        TurnDirtyRectInsideOut(64, 48);
        DrawCloudByPoint();
        EXPECT_EQ(static_cast<uint32_t>(Drawing.PlottedCount), fastFills);
        EXPECT_EQ(Drawing.DirtyRect.left, fastRect.left);
        EXPECT_EQ(Drawing.DirtyRect.top, fastRect.top);
        EXPECT_EQ(Drawing.DirtyRect.right, fastRect.right);
        EXPECT_EQ(Drawing.DirtyRect.bottom, fastRect.bottom);
        EXPECT_TRUE(SoftRun.Pixels == fast);
        ASSERT_EQ(static_cast<size_t>(Drawing.PlottedCount), fastSquares.size());
        EXPECT_EQ(std::memcmp(PlottedSquares, fastSquares.data(), fastSquares.size() * sizeof(Rect)), 0);
    }
}

// ---- The x87 settings of the caller ------------------------------------------------

// What a frame leaves behind, bit for bit: the buffer, the rectangle, the squares
// plotted, the pose and the timeline.
struct FrameRecord {
    uint64_t pixelHash;
    Rect dirty;
    int32_t plotted;
    float pose[6];
    float morph, hold, step;
};

// Compared byte for byte, so it must have no padding, whose bytes are undefined.
static_assert(sizeof(FrameRecord) == sizeof(uint64_t) + sizeof(Rect) + sizeof(int32_t) + 9 * sizeof(float),
              "FrameRecord has padding");

bool operator==(const FrameRecord& a, const FrameRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

uint64_t HashPixels()
{
    uint64_t h = 14695981039346656037ull;
    for (uint32_t v : SoftRun.Pixels)
        h = (h ^ v) * 1099511628211ull;
    return h;
}

uint16_t CallerControlWord()
{
#ifdef _WIN32
    return ReadX87Control();  // _controlfp answers in its own encoding
#else
    fpu_control_t word;
    _FPU_GETCW(word);
    return static_cast<uint16_t>(word);
#endif
}

uint16_t X87Flags()
{
    uint16_t status = 0;
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fnstsw %0" : "=m"(status) : : "memory");
#endif
    return static_cast<uint16_t>(status & X87ExceptionMasks);  // the flags sit where the masks do
}

// What a caller gets back from the core: its control words and its flags, all of
// them as they were.
struct CallerState {
    uint16_t x87Control, x87Flags;
    uint32_t sse;
    bool operator==(const CallerState& o) const
    {
        return x87Control == o.x87Control && x87Flags == o.x87Flags && sse == o.sse;
    }
};

CallerState ReadCallerState()
{
    return CallerState{CallerControlWord(), X87Flags(), ReadSseControl()};
}

::std::ostream& operator<<(::std::ostream& out, const CallerState& s)
{
    return out << std::hex << "x87 control " << s.x87Control << ", flags " << s.x87Flags
               << ", MXCSR " << s.sse;
}

// The settings another part of the process may have made (a DLL, a password
// module): other precision and rounding, exceptions that trap, denormals flushed.
// Default puts back the ones the program started with, for the tests that run after.
enum class Setting {
    Default,
    Precision53,
    Precision24,
    RoundTowardZero,
    X87InexactTraps,
    X87EverythingTraps,  // and a 24-bit significand
    SseEverythingTrapsTowardZero,
    SseFlushesDenormals,
};
constexpr Setting CallerSettings[] = {
    Setting::Precision53,         Setting::Precision24,
    Setting::RoundTowardZero,     Setting::X87InexactTraps,
    Setting::X87EverythingTraps,  Setting::SseEverythingTrapsTowardZero,
    Setting::SseFlushesDenormals,
};

const uint16_t StartX87 = ReadX87Control();
const uint32_t StartSse = ReadSseControl();

// A control word that unmasks an exception whose flag is up traps at once.
void WriteTrappingX87Control(uint16_t word)
{
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fnclex" : : : "memory");
#endif
    WriteX87Control(word);
}

#ifdef _WIN32
const unsigned int StartSettings = _controlfp(0, 0);
#else
const fpu_control_t StartSettings = [] {
    fpu_control_t word;
    _FPU_GETCW(word);
    return word;
}();
#endif

void Apply(Setting s)
{
    // Directly: _controlfp leaves the denormal operand's mask alone.
    WriteTrappingX87Control(StartX87);
    WriteSseControl(StartSse);
#ifdef _WIN32
    _controlfp(StartSettings, _MCW_PC | _MCW_RC | _MCW_EM);
    switch (s) {
    case Setting::Default: break;
    case Setting::Precision53: _controlfp(_PC_53, _MCW_PC); break;
    case Setting::Precision24: _controlfp(_PC_24, _MCW_PC); break;
    case Setting::RoundTowardZero: _controlfp(_RC_CHOP, _MCW_RC); break;
    default: break;
    }
#else
    fpu_control_t word = StartSettings;
    if (s == Setting::Precision53)
        word = (word & ~_FPU_EXTENDED) | _FPU_DOUBLE;
    if (s == Setting::Precision24)
        word = (word & ~_FPU_EXTENDED) | _FPU_SINGLE;
    if (s == Setting::RoundTowardZero)
        word = (word & ~0x0C00) | _FPU_RC_ZERO;
    _FPU_SETCW(word);
#endif
    switch (s) {
    case Setting::X87InexactTraps: WriteTrappingX87Control(0x035F); break;
    case Setting::X87EverythingTraps: WriteTrappingX87Control(0x0000); break;
    case Setting::SseEverythingTrapsTowardZero: WriteSseControl(0x6000); break;
    case Setting::SseFlushesDenormals: WriteSseControl(StartSse | 0x8040); break;
    default: break;
    }
}

std::vector<FrameRecord> RecordFrames(Setting setting, int frames)
{
    StartFresh(160, 120);
    Shared.Move3D = 1;
    std::vector<FrameRecord> records;
    records.reserve(frames);
    Apply(setting);
    CallerState caller = ReadCallerState();
    CreateRun();
    CallerState after = ReadCallerState();
    if (!(after == caller)) {
        Apply(Setting::Default);
        ADD_FAILURE() << "the start left " << after << " for " << caller;
        return records;
    }
    uint32_t state = 99;
    for (int frame = 0; frame < frames; ++frame) {
        SoftRun.Tick += NextStep(state);
        caller = ReadCallerState();
        PaintRun();
        char digits[16];
        FpsDigits(digits);
        after = ReadCallerState();
        if (!(after == caller)) {
            Apply(Setting::Default);
            ADD_FAILURE() << "frame " << frame << " left " << after << " for " << caller;
            return records;
        }
        records.push_back(FrameRecord{HashPixels(), Drawing.DirtyRect, Drawing.PlottedCount,
                                      {Drawing.AngleX, Drawing.AngleY, Drawing.AngleZ, Drawing.OffsetX, Drawing.OffsetY, Drawing.OffsetZ},
                                      Timeline.MorphPercent, Timeline.HoldLeft, Timeline.FrameStep});
    }
    Apply(Setting::Default);
    return records;
}

TEST(CallerX87Settings, FramesAreTheFramesAtTheDefaultSettings)
{
    constexpr int Frames = 10000;
    const std::vector<FrameRecord> reference = RecordFrames(Setting::Default, Frames);
    ASSERT_EQ(reference.size(), size_t(Frames));
    for (Setting s : CallerSettings) {
        const std::vector<FrameRecord> frames = RecordFrames(s, Frames);
        ASSERT_EQ(frames.size(), size_t(Frames)) << int(s);
        int differing = 0, first = -1;
        for (int i = 0; i < Frames; ++i)
            if (!(frames[i] == reference[i])) {
                ++differing;
                if (first < 0)
                    first = i;
            }
        EXPECT_EQ(differing, 0) << "setting " << int(s) << ", first at frame " << first;
    }
}

// A point whose offset lies 2^-60 past a half pixel: a 64-bit significand keeps
// it and rounds up, a 53-bit one drops it and rounds the half to even. The frame
// holds everything still (no spin, drift or morph) so that only that sum counts.
TEST(CallerX87Settings, AFrameRoundsWithTheFullSignificand)
{
    for (Setting s : {Setting::Default, Setting::Precision53, Setting::Precision24,
                      Setting::RoundTowardZero, Setting::X87EverythingTraps}) {
        StartFresh(8, 6);  // one pixel per unit, the centre at (4, 3)
        Motion.SpinX = Motion.SpinY = Motion.SpinZ = 0.0f;
        Motion.DriftX = Motion.DriftY = Motion.DriftZ = 0.0f;
        Timeline.HoldLeft = 1e9f;
        Drawing.OffsetX = 0x1p-60f;
        Timeline.CurrentCloud.fill(Point3{2.5f, 0.0f, 0.0f});
        Apply(s);
        TurnDirtyRectInsideOut(8, 6);
        RenderFrame();
        Apply(Setting::Default);
        EXPECT_EQ(Drawing.DirtyRect.left, 4 + 3) << "setting " << int(s);
    }
}

// ---- The tick in single precision ---------------------------------------------

// Ticks of 2^24 ms (4.7 hours) and more lose bits in a single: they round to the
// nearest, halves to even, under every rounding mode a caller may have left in
// either unit, and also where a size change reads the clock outside the core's
// work.
TEST(TickAsSingle, RoundsToNearestEvenWhateverTheCallersRounding)
{
    const struct {
        uint32_t tick;
        float single;
    } cases[] = {
        {0, 0.0f},
        {16777215, 16777215.0f},           // 2^24 - 1, the last one exact
        {16777217, 16777216.0f},           // a half: down to the even one
        {16777219, 16777220.0f},           // a half: up to the even one
        {33554434, 33554432.0f},           // 2^25 + 2: a half, down
        {33554435, 33554436.0f},           // more than a half
        {33554438, 33554440.0f},           // a half, up
        {0x80000080u, 2147483648.0f},      // a half, down
        {0x80000180u, 2147484160.0f},      // a half, up
        {0xFFFFFF7Fu, 4294967040.0f},      // less than a half
        {0xFFFFFF80u, 4294967296.0f},      // a half, up past 32 bits
        {0xFFFFFFFFu, 4294967296.0f},
    };
    const uint32_t sseModes[] = {0x0000, 0x2000, 0x4000, 0x6000};  // nearest, down, up, zero
    const uint16_t x87Modes[] = {0x0000, 0x0C00};                  // nearest, zero
    for (const auto& c : cases)
        for (uint32_t sse : sseModes)
            for (uint16_t x87 : x87Modes) {
                StartFresh(8, 6);
                SoftRun.Tick = c.tick;
                const uint16_t ownX87 = ReadX87Control();
                WriteSseControl((StartSse & ~SseRoundingField) | sse);
                WriteX87Control(static_cast<uint16_t>((ownX87 & ~X87RoundingField) | x87));
                const float single = TickAsSingle(c.tick);
                ResizeView(8, 6);
                const float last = Timeline.LastFrameTick;
                Apply(Setting::Default);
                EXPECT_EQ(single, c.single) << c.tick << std::hex << " sse " << sse << " x87 " << x87;
                EXPECT_EQ(last, c.single) << c.tick << std::hex << " sse " << sse << " x87 " << x87;
            }
}

// Bit for bit the single that the default settings give the tick through a double,
// near every power of two where a bit goes and across the whole range.
TEST(TickAsSingle, EqualsTheDefaultConversion)
{
    std::vector<uint32_t> ticks;
    for (int bit = 23; bit < 32; ++bit)
        for (uint32_t d = 0; d <= 2048; ++d) {
            ticks.push_back((uint32_t(1) << bit) + d);
            ticks.push_back((uint32_t(1) << bit) - d);
        }
    for (uint32_t d = 0; d <= 4096; ++d)
        ticks.push_back(0xFFFFFFFFu - d);
    uint32_t state = 12345;
    for (int i = 0; i < 1000000; ++i) {
        state = state * 1664525u + 1013904223u;
        ticks.push_back(state);
    }
    int differing = 0;
    for (uint32_t tick : ticks)
        if (TickAsSingle(tick) != static_cast<float>(static_cast<double>(tick)) && ++differing < 10)
            ADD_FAILURE() << "tick " << tick;
    EXPECT_EQ(differing, 0);
}

}  // namespace
