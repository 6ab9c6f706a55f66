// The frame contract: what a frame changed (a host that copies only that must show
// what a whole copy shows), the input rule of the saver windows, and the overlay's
// digits on the host's clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/copy_count.h"
#include "render/overlay.h"
#include "types/decimal.h"
#include "tests/core/render_fixture.h"

namespace {

bool Same(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int64_t Area(const Rect& r)
{
    return int64_t(r.right - r.left) * (r.bottom - r.top);
}

void Fill(std::vector<uint32_t>& screen, const Rect& r, uint32_t pixel)
{
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            screen[static_cast<size_t>(y) * SoftRun.Width + x] = pixel;
}

// Copies what changed from the back buffer to screen, or all of it; in the form
// Fills the squares first, the drawn ones last to first, which the copies after
// them must make right wherever the order matters.
void CopyChanges(const FrameCopy& c, std::vector<uint32_t>& screen)
{
    if (c.everything) {
        screen = SoftRun.Pixels;
        return;
    }
    for (int i = 0; i < c.erasedCount; ++i)
        Fill(screen, c.erased[i], Host.PixelBits);
    for (int i = c.drawnCount - 1; i >= 0; --i)
        Fill(screen, c.drawn[i], c.pixels[i]);
    const Rect* rects = c.rects;
    const int count = c.count;
    for (int i = 0; i < count; ++i)
        for (int32_t y = rects[i].top; y < rects[i].bottom; ++y)
            for (int32_t x = rects[i].left; x < rects[i].right; ++x)
                screen[static_cast<size_t>(y) * SoftRun.Width + x] =
                    SoftRun.Pixels[static_cast<size_t>(y) * SoftRun.Width + x];
}

}  // namespace

TEST(FrameChanges, RectanglesFollowTheRule)
{
    const Rect none = {800, 600, 0, 0};  // a frame with nothing inside, as DirtyRect leaves it
    struct Case {
        const char* name;
        Rect previous, current, overlay;
        std::vector<Rect> want;
    };
    const Case cases[] = {
        {"a resting cloud: the two boxes overlap and are copied as one",
         {300, 200, 500, 400}, {302, 201, 503, 402}, none, {{300, 200, 503, 402}}},
        {"overlay top left, cloud in the far corner: apart",
         {700, 500, 790, 590}, {702, 502, 792, 592}, {10, 10, 90, 26},
         {{700, 500, 792, 592}, {10, 10, 90, 26}}},
        {"the cloud over the overlay: one union",
         {0, 0, 120, 60}, {2, 2, 122, 62}, {10, 10, 90, 26}, {{0, 0, 122, 62}}},
        {"clipped to the view, empty parts left out",
         {-20, -10, 30, 40}, {790, 590, 820, 640}, none, {{0, 0, 30, 40}, {790, 590, 800, 600}}},
        {"wholly outside: nothing to copy", {900, 10, 950, 40}, {-50, -50, -10, -10}, none, {}},
        {"two small boxes far apart stay apart, a near third joins one",
         {100, 100, 103, 103}, {600, 400, 603, 403}, {102, 102, 110, 110},
         {{100, 100, 110, 110}, {600, 400, 603, 403}}},
    };
    for (const Case& c : cases) {
        StartFresh();
        ResizeView(800, 600);
        (void)TakeFrameChanges();
        Drawing.DirtyRect = c.previous;
        BeginFrame();
        if (!Same(c.overlay, none))
            SetOverlayBox(c.overlay);
        Drawing.DirtyRect = c.current;
        const FrameChanges got = TakeFrameChanges();
        EXPECT_FALSE(got.everything) << c.name;
        ASSERT_EQ(got.count, static_cast<int>(c.want.size())) << c.name;
        for (int i = 0; i < got.count; ++i) {
            bool found = false;
            for (const Rect& w : c.want)
                found = found || Same(got.rects[i], w);
            EXPECT_TRUE(found) << c.name << ": rectangle " << got.rects[i].left << ','
                               << got.rects[i].top << ',' << got.rects[i].right << ','
                               << got.rects[i].bottom;
        }
    }
}

TEST(FrameChanges, EverythingAfterANewBufferOrALostViewOnceEach)
{
    StartFresh();
    CreateRun();
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(StepRun().everything) << "round " << round;
        EXPECT_FALSE(StepRun().everything) << "round " << round;
        if (round == 0)
            MarkViewLost();
    }
    ResizeRun(640, 480);
    EXPECT_TRUE(PaintRun().everything);
}

namespace {

// An overlay of changing width at the overlay's corner, as a host draws one, its grey
// from its width and its text: the same box and text, the same pixels, as the
// contract asks.
int OverlayFrame = 0;

Rect GreyBox(const PixelBuffer& buffer, const char* text)
{
    const int width = 1 + OverlayFrame / 400 % 3;
    const Rect box = {OverlayLeft, OverlayTop, OverlayLeft + 8 * width, OverlayTop + 16};
    FillPixels(buffer, box, (width + static_cast<int>(std::strlen(text))) % 2 ? 0x404040u : 0x808080u);
    return box;
}

}  // namespace

// The host's side, as both hosts do it: an overlay of changing width at (10, 10)
// between the erase and the drawing, then a copy of only what changed. The screen
// must equal the buffer after every frame, across morphs, bounces, the overlay and
// a resize.
TEST(FrameChanges, CopyingOnlyTheChangesShowsTheWholeBuffer)
{
    struct Case { int32_t w, h; uint8_t move3d, preview; uint32_t step; };
    const Case cases[] = {
        {800, 600, 1, 0, 10}, {317, 211, 0, 0, 37}, {152, 112, 1, 1, 16}, {120, 90, 1, 0, 23},
    };
    // Each form of the changes copied to a screen of its own.
    for (const Case& c : cases)
        for (CopyForm way : {CopyForm::Cheaper, CopyForm::Rects, CopyForm::Pieces, CopyForm::CheaperPuts,
                             CopyForm::CheaperBlits, CopyForm::Fills}) {
            StartFresh(c.w, c.h);
            Shared.Move3D = c.move3d;
            Shared.PreviewMode = c.preview;
            Shared.ShowFPS = 1;
            CreateRun();
            SoftRun.Step = c.step;
            SoftRun.Overlay = GreyBox;
            std::vector<uint32_t> screen(SoftRun.Pixels.size(), 0xdeadbeefu);
            for (int frame = 1; frame <= 3000; ++frame) {
                if (frame == 1500) {
                    ResizeRun(c.h, c.w);
                    screen.assign(SoftRun.Pixels.size(), 0xdeadbeefu);
                }
                OverlayFrame = frame;
                CopyChanges(StepRun(way), screen);
                ASSERT_TRUE(screen == SoftRun.Pixels)
                    << c.w << 'x' << c.h << " frame " << frame << " way " << int(way);
            }
        }
}

// For a server with shared memory, or for Wine's copies into the window, the few
// copies of the rectangles pay while the cloud is small on the screen, as at 800 x
// 600; on large screens the pieces. A copy costs Wine twice what a put costs the
// server, so its rectangles pay nearly always at 800 x 600.
TEST(FrameChanges, CheaperPutsAndBlitsTakeTheRectanglesOfASmallCloud)
{
    const struct { CopyForm form; int32_t w, h; double minRectsShare, maxRectsShare; } cases[] = {
        {CopyForm::CheaperPuts, 800, 600, 0.5, 1.0},
        {CopyForm::CheaperPuts, 3840, 2160, 0.0, 0.05},
        {CopyForm::CheaperBlits, 800, 600, 0.95, 1.0},
        {CopyForm::CheaperBlits, 3840, 2160, 0.0, 0.2},
    };
    for (const auto& c : cases) {
        StartFresh(c.w, c.h);
        CreateRun();
        int partial = 0, rects = 0;
        for (int frame = 1; frame <= 1000; ++frame) {
            const FrameCopy copy = StepRun(c.form);
            if (copy.everything)
                continue;
            ++partial;
            rects += copy.count <= 3;
        }
        const double share = static_cast<double>(rects) / partial;
        EXPECT_GE(share, c.minRectsShare) << c.w << 'x' << c.h << " form " << int(c.form);
        EXPECT_LE(share, c.maxRectsShare) << c.w << 'x' << c.h << " form " << int(c.form);
    }
}

// The pieces copy about the pixels that changed, on every screen: never more than
// MaxChangedPixels, and far fewer copies than squares. They are the form chosen once
// the cloud's rectangle is large; the preview's small cloud goes as its rectangles.
TEST(FrameChanges, PiecesStayNearThePixelsThatChanged)
{
    struct Case { int32_t w, h; bool preview; int frames; double minPiecesShare, maxPiecesShare; };
    const Case cases[] = {
        {800, 600, false, 3000, 0.9, 1.0},
        {1920, 1080, false, 2000, 0.99, 1.0},
        {3840, 2160, false, 1000, 0.99, 1.0},
        {152, 112, true, 3000, 0.0, 0.1},
    };
    for (const Case& c : cases) {
        StartFresh(c.w, c.h);
        Shared.PreviewMode = c.preview;
        Shared.ShowFPS = 1;
        CreateRun();
        int partial = 0, piecesChosen = 0;
        int64_t pieces = 0;
        for (int frame = 1; frame <= c.frames; ++frame) {
            SoftRun.Overlay = frame % 100 == 0 ? GreyBox : nullptr;
            const FrameCopy got = StepRun();
            if (got.everything)
                continue;
            ++partial;
            const Rect* piece = nullptr;
            const int pieceCount = FramePieces(piece);
            piecesChosen += got.rects == piece;
            pieces += pieceCount;
            int64_t pixels = 0;
            for (int i = 0; i < pieceCount; ++i) {
                const Rect& r = piece[i];
                ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= c.w && r.bottom <= c.h &&
                            r.left < r.right && r.top < r.bottom)
                    << "frame " << frame << " piece " << i;
                pixels += Area(r);
            }
            ASSERT_LE(pixels, MaxChangedPixels) << c.w << 'x' << c.h << " frame " << frame;
            ASSERT_LE(pieceCount, MaxChangedPieces);
        }
        ASSERT_GT(partial, 0);
        const double share = double(piecesChosen) / partial;
        EXPECT_GE(share, c.minPiecesShare) << c.w << 'x' << c.h;
        EXPECT_LE(share, c.maxPiecesShare) << c.w << 'x' << c.h;
        EXPECT_LT(double(pieces) / partial, 1.5 * CloudSize) << c.w << 'x' << c.h;
    }
}

TEST(InputRule, KeysButtonsAndWheelEndTheSaverMovesFromTheFifth)
{
    struct Case { bool preview; uint8_t mouseSens; SaverInput input; int endsAt; };
    const Case cases[] = {
        {false, 1, SaverInput::Key, 1},    {false, 1, SaverInput::Button, 1},
        {false, 1, SaverInput::Wheel, 1},  {false, 1, SaverInput::Motion, 5},
        {false, 0, SaverInput::Motion, 0}, {false, 0, SaverInput::Key, 1},
        {true, 1, SaverInput::Key, 0},     {true, 1, SaverInput::Button, 0},
        {true, 1, SaverInput::Motion, 0},
    };
    for (const Case& c : cases) {
        ResetCore();
        Shared.PreviewMode = c.preview;
        Shared.MouseSens = c.mouseSens;
        int endsAt = 0;
        for (int n = 1; n <= 8 && endsAt == 0; ++n)
            if (InputEndsSaver(c.input))
                endsAt = n;
        EXPECT_EQ(endsAt, c.endsAt) << "preview " << c.preview << " sens " << int(c.mouseSens)
                                    << " input " << static_cast<int>(c.input);
    }
}

TEST(FpsDigits, AverageRateSinceTheStartOnTheHostClock)
{
    struct Case { int32_t frames; uint32_t elapsed; const char* want; };
    const Case cases[] = {
        {250, 5000, "50"}, {1, 16, "62"}, {3, 40, "75"}, {1, 125, "7"}, {5, 0, ""},
    };
    for (const Case& c : cases) {
        StartFresh();
        StartAnimation();
        Frame.FrameCount = c.frames;
        SoftRun.Tick += c.elapsed;
        char text[DecimalTextSize];
        const int length = FpsDigits(text);
        EXPECT_STREQ(text, c.want) << c.frames << " in " << c.elapsed;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.want)));
    }
    EXPECT_STREQ(FpsSuffixUtf8, " \u043a\u0430\u0434\u0440/\u0441");
}

TEST(FpsDigits, TheFrameCountStopsAtItsMaximum)
{
    StartFresh();
    StartAnimation();
    Frame.FrameCount = INT32_MAX - 1;
    BeginFrame();
    EXPECT_EQ(Frame.FrameCount, INT32_MAX);
    BeginFrame();
    EXPECT_EQ(Frame.FrameCount, INT32_MAX);
    // 2^31 - 1 frames in 2^31 - 1 ms: one thousand a second, not a negative number.
    SoftRun.Tick += INT32_MAX;
    char text[DecimalTextSize];
    FpsDigits(text);
    EXPECT_STREQ(text, "1000");
}

// ---- The host contract's calls ------------------------------------------------------

TEST(HostContract, ResizeClearsTheBufferWithThePixelBits)
{
    for (uint32_t bits : {0u, 0xff000000u}) {
        StartFresh(40, 30);
        StartSaver(SaverStart{Shared, 1, RunTickCount, bits});
        std::vector<uint32_t> memory(40 * 30, 0x12345678u);
        ResizeSaver(PixelBuffer{memory.data(), 40, 30, 40});
        for (uint32_t p : memory)
            ASSERT_EQ(p, bits);
        EXPECT_EQ(Frame.ViewWidth, 40);
        EXPECT_TRUE(SaverFrame().everything);
    }
}

TEST(HostContract, StartIsTheSameWhateverCameBefore)
{
    const auto firstFrames = [] {
        ResizeRun(160, 120);
        for (int frame = 0; frame < 50; ++frame)
            StepRun();
        return SoftRun.Pixels;
    };
    StartFresh(160, 120);
    CreateRun();
    const std::vector<uint32_t> fresh = firstFrames();
    // A run that drew and changed every setting, then started again with the defaults.
    Shared.Move3D = 0;
    Shared.UnSortPoints = 1;
    Shared.MouseMoveCount = 3;
    StartSaver(SaverStart{SharedState{}, 1, RunTickCount, 0});
    SoftRun.Tick = 1000;
    EXPECT_TRUE(firstFrames() == fresh);
    EXPECT_EQ(Frame.FrameCount, 50);
}

// A redraw shows the last frame at the new size: the same pixels as a run that had
// that size from the start, and no step, so the frames after it are those of a run
// without it.
TEST(HostContract, RedrawShowsTheSameFrameAtTheNewSizeWithoutAStep)
{
    struct Case { int32_t w, h, w2, h2; uint8_t preview, fps; };
    const Case cases[] = {{320, 240, 200, 300, 0, 0}, {320, 240, 640, 480, 0, 1}, {152, 112, 100, 80, 1, 0}};
    for (const Case& c : cases) {
        const auto run = [&](int32_t w, int32_t h, bool redraw) {
            StartFresh(w, h);
            Shared.PreviewMode = c.preview;
            Shared.ShowFPS = c.fps;
            CreateRun();
            SoftRun.Overlay = DrawFpsOverlay;
            for (int frame = 0; frame < 300; ++frame)
                StepRun();
            if (redraw) {
                ResizeRun(c.w2, c.h2);
                EXPECT_TRUE(RedrawFrame(DrawFpsOverlay).everything);
            }
            return SoftRun.Pixels;
        };
        const std::vector<uint32_t> grown = run(c.w, c.h, true), wanted = run(c.w2, c.h2, false);
        int lit = 0;
        for (uint32_t p : wanted)
            lit += p != 0;
        EXPECT_GT(lit, 0);
        EXPECT_TRUE(grown == wanted) << c.w2 << 'x' << c.h2;
        // The same buffer drawn again, and then the next frames as without the redraw.
        EXPECT_TRUE(RedrawFrame(DrawFpsOverlay).everything);
        EXPECT_TRUE(SoftRun.Pixels == wanted);
        EXPECT_EQ(Frame.FrameCount, 300);
        for (int frame = 0; frame < 100; ++frame)
            StepRun();
        const std::vector<uint32_t> after = SoftRun.Pixels;
        run(c.w2, c.h2, false);
        for (int frame = 0; frame < 100; ++frame)
            StepRun();
        EXPECT_TRUE(SoftRun.Pixels == after) << c.w2 << 'x' << c.h2;
    }
}

namespace {

// A fixed overlay in the top left corner whose text is the one the core gives.
int OverlayCalls = 0;
Rect FixedBox = {10, 10, 60, 30};

Rect FixedOverlay(const PixelBuffer& buffer, const char*)
{
    ++OverlayCalls;
    FillPixels(buffer, FixedBox, 0x808080u);
    return FixedBox;
}

bool CopiesCorner(const FrameCopy& c)
{
    for (int i = 0; i < c.count; ++i)
        if (c.rects[i].left < FixedBox.right && c.rects[i].top < FixedBox.bottom)
            return true;
    return false;
}

}  // namespace

// The overlay's box is copied when its text changed, else not, and the hook is not
// called again while the buffer holds its drawing: the cloud in the middle of 800 x
// 600 never comes near the corner.
TEST(HostContract, TheOverlayIsCopiedOnlyWhenItsTextOrBoxChanged)
{
    StartFresh(800, 600);
    CreateRun();
    OverlayCalls = 0;
    FixedBox = Rect{10, 10, 60, 30};
    SoftRun.Overlay = FixedOverlay;
    StepRun();
    EXPECT_EQ(OverlayCalls, 0) << "drawn with ShowFPS off";
    Shared.ShowFPS = 1;
    // Ten milliseconds a frame: the rate stays 100 from the first frame on.
    SoftRun.Step = 10;
    EXPECT_TRUE(CopiesCorner(StepRun(CopyForm::Rects))) << "the first overlay";
    for (int frame = 0; frame < 20; ++frame)
        ASSERT_FALSE(CopiesCorner(StepRun(CopyForm::Rects))) << "the same text and box, frame " << frame;
    EXPECT_EQ(OverlayCalls, 1) << "drawn again over itself";
    // A new buffer is all black: the same text is drawn into it again, and the copy
    // is everything.
    ResizeRun(800, 600);
    EXPECT_TRUE(StepRun(CopyForm::Rects).everything);
    EXPECT_EQ(OverlayCalls, 2) << "not drawn into the new buffer";
    EXPECT_EQ(SoftRun.Pixels[size_t(FixedBox.top) * size_t(SoftRun.Width) + size_t(FixedBox.left)], 0x808080u);
    SoftRun.Step = 30;  // the rate falls: another text
    FixedBox.right = 70;
    EXPECT_TRUE(CopiesCorner(StepRun(CopyForm::Rects))) << "another text";
    EXPECT_EQ(OverlayCalls, 3);
}

// Where the hook is not called the buffer must hold the overlay still: a cloud that
// crosses the corner erases squares across the box, and a new size clears it all.
// Every pixel of the box is the overlay's after every frame, but under a square that
// the frame drew.
TEST(HostContract, TheOverlayStaysWholeUnderACloudThatCrossesIt)
{
    const struct { int32_t w, h; } sizes[] = {{120, 90}, {160, 120}};
    for (const auto& size : sizes) {
        StartFresh(size.w, size.h);
        Shared.ShowFPS = 1;
        CreateRun();
        OverlayCalls = 0;
        FixedBox = Rect{10, 10, 60, 30};
        SoftRun.Overlay = FixedOverlay;
        SoftRun.Step = 10;  // one text throughout
        int crossings = 0;
        const int frames = 2000;
        for (int frame = 1; frame <= frames; ++frame) {
            if (frame == frames / 2)
                ResizeRun(size.w + 16, size.h + 12);
            StepRun();
            bool crossed = false;
            for (int32_t y = FixedBox.top; y < FixedBox.bottom; ++y)
                for (int32_t x = FixedBox.left; x < FixedBox.right; ++x) {
                    bool under = false;
                    for (int32_t i = 0; i < Drawing.PlottedCount && !under; ++i) {
                        const Rect& q = PlottedSquares[i];
                        under = x >= q.left && x < q.right && y >= q.top && y < q.bottom;
                    }
                    crossed = crossed || under;
                    if (!under) {
                        ASSERT_EQ(SoftRun.Pixels[size_t(y) * size_t(SoftRun.Width) + size_t(x)], 0x808080u)
                            << size.w << 'x' << size.h << " frame " << frame << " at (" << x << ", " << y << ")";
                    }
                }
            crossings += crossed;
        }
        EXPECT_GT(crossings, 50) << size.w << 'x' << size.h;
        EXPECT_LT(OverlayCalls, frames - 50) << size.w << 'x' << size.h << ": the hook every frame";
    }
}

TEST(HostContract, PacingIsOnePeriodAfterTheLastStart)
{
    // Each line: the time asked, and how long to wait (0: the frame starts then).
    struct Ask { uint32_t now, wait; };
    const Ask asks[] = {
        {1000, 0},  {1000, 10}, {1004, 6}, {1010, 0}, {1015, 5},  // due at once, then a period on
        {1035, 0},  {1040, 5},                                 // a late frame is not made up
        {1045, 0},  {0xFFFFFFFBu, 0}, {3, 2}, {5, 0},          // the clock jumps, then wraps
    };
    FramePacing pacing;
    for (const Ask& a : asks)
        EXPECT_EQ(FrameWait(pacing, a.now, 10), a.wait) << "at " << a.now;
    FramePacing unpaced;
    for (uint32_t now : {7u, 7u, 8u})
        EXPECT_EQ(FrameWait(unpaced, now, 0), 0u) << "a period of 0 is always due";
}

TEST(HostContract, AFrameBudgetEndsAfterItsFramesOnlyOnce)
{
    // Counted a few times past the end: the run goes on before each of its frames,
    // the last one is told once, and the count stays at 0 rather than wrap.
    for (const uint32_t frames : {1u, 3u}) {
        FrameBudget budget = BudgetOf(frames);
        for (uint32_t n = 1; n <= frames + 3; ++n) {
            EXPECT_EQ(FramesRemain(budget), n <= frames) << n << " of " << frames;
            EXPECT_EQ(CountFrame(budget), n == frames) << n << " of " << frames;
        }
        EXPECT_EQ(budget.Left, 0u);
    }
    FrameBudget most = BudgetOf(0xFFFFFFFFu);
    for (int n = 0; n < 5; ++n)
        EXPECT_FALSE(CountFrame(most));
    EXPECT_TRUE(FramesRemain(most));
    EXPECT_EQ(most.Left, 0xFFFFFFFAu);
    FrameBudget endless = BudgetOf(0);
    for (int n = 0; n < 5; ++n) {
        EXPECT_TRUE(FramesRemain(endless));
        EXPECT_FALSE(CountFrame(endless)) << "no last frame without -frames";
    }
}

TEST(HostContract, CopiesAreCountedApartFromTheWholeOnes)
{
    const Rect rects[] = {{0, 0, 3, 3}, {10, 10, 20, 15}};
    CopyCount count;
    CountCopy(count, FrameCopy{true, 0, nullptr});
    CountCopy(count, FrameCopy{false, 2, rects});
    CountCopy(count, FrameCopy{false, 1, rects});
    // A frame of fills: its squares apart from its copies.
    CountCopy(count, FrameCopy{false, 0, nullptr, 2, rects, 1, rects, nullptr});
    EXPECT_EQ(count.whole, 1u);
    EXPECT_EQ(count.frames, 3u);
    EXPECT_EQ(count.copies, 3u);
    EXPECT_EQ(count.pixels, 9u + 50u + 9u);
    EXPECT_EQ(count.most, 59u);
    EXPECT_EQ(count.filled, 3u);
}

// Every host's events go through one mapping to the rule.
TEST(InputRule, EventsMapToTheRuleAsOnWindows)
{
    struct Case { const char* name; HostInput input; bool ends; };
    const Case cases[] = {
        {"a key", {InputKind::KeyDown}, true},
        {"a system key", {InputKind::KeyDown, 0, true}, false},
        {"a key released", {InputKind::KeyUp}, false},
        {"the left button", {InputKind::ButtonDown, LeftButton}, true},
        {"the right button", {InputKind::ButtonDown, RightButton}, true},
        {"the middle button", {InputKind::ButtonDown, MiddleButton}, false},
        {"a button beyond the three", {InputKind::ButtonDown, RightButton + 1}, false},
        {"no button", {InputKind::ButtonDown, 0}, false},
        {"a negative button", {InputKind::ButtonDown, -1}, false},
        {"the left button released", {InputKind::ButtonUp, LeftButton}, false},
        {"a wheel turn", {InputKind::Wheel}, true},
    };
    for (const Case& c : cases) {
        ResetCore();
        EXPECT_EQ(EventEndsSaver(c.input), c.ends) << c.name;
        Shared.PreviewMode = true;
        EXPECT_FALSE(EventEndsSaver(c.input)) << c.name << " in the preview";
    }
    // Movements are counted, by messages: the fifth ends it.
    ResetCore();
    int moves = 0;
    while (!EventEndsSaver(HostInput{InputKind::Move}) && moves < 10)
        ++moves;
    EXPECT_EQ(moves, 4);
}
