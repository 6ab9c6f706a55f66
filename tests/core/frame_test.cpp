// The frame contract: what a frame changed (a host that copies only that must show
// what a whole copy shows), the input rule of the saver windows, and the overlay's
// digits on the host's clock.
#include <gtest/gtest.h>

#include <vector>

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

// Copies what changed from the back buffer to screen, or all of it.
void CopyChanges(const FrameChanges& c, std::vector<uint32_t>& screen, CopyForm way = CopyForm::Cheaper)
{
    if (c.everything) {
        screen = SoftRun.Pixels;
        return;
    }
    const Rect* rects = nullptr;
    const int count = ChangedRects(c, rects, way);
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
    EXPECT_TRUE(RunFrame().everything);
}

namespace {

// An overlay of changing width and grey at the overlay's corner, as a host draws one.
int OverlayFrame = 0;

Rect GreyBox(const PixelBuffer& buffer)
{
    const Rect box = {OverlayLeft, OverlayTop, OverlayLeft + 8 * (1 + OverlayFrame / 400 % 3), OverlayTop + 16};
    FillPixels(buffer, box, OverlayFrame % 2 ? 0x404040u : 0x808080u);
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
        for (CopyForm way : {CopyForm::Cheaper, CopyForm::Rects, CopyForm::Pieces}) {
            StartFresh(c.w, c.h);
            Shared.Move3D = c.move3d;
            Shared.PreviewMode = c.preview;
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
                CopyChanges(StepRun(), screen, way);
                ASSERT_TRUE(screen == SoftRun.Pixels)
                    << c.w << 'x' << c.h << " frame " << frame << " way " << int(way);
            }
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
        CreateRun();
        int partial = 0, piecesChosen = 0;
        int64_t pieces = 0;
        for (int frame = 1; frame <= c.frames; ++frame) {
            SoftRun.Overlay = frame % 100 == 0 ? GreyBox : nullptr;
            const FrameChanges got = StepRun();
            if (got.everything)
                continue;
            ++partial;
            const Rect* chosen = nullptr;
            ChangedRects(got, chosen);
            piecesChosen += chosen != got.rects;
            const Rect* piece = nullptr;
            const int pieceCount = FramePieces(piece);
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
