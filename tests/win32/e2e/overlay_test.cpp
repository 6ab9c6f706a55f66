// The real screen of the saver: with ShowFPS on, white text at the overlay's corner that reads
// as a plausible rate followed by the Russian suffix; with it off, nothing there;
// and over many frames one grey cloud on black and nothing left behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/overlay.h"
#include "tests/win32/e2e/saver_process.h"

namespace {

constexpr int CloudPoints = 200;  // the saver's cloud, each point a 3 x 3 square

// The overlay's corner of the screen, wide enough for "100 кадр/с  ".
const RECT Corner = {0, 0, 160, 32};

// What the saver draws for a rate: the same text through the same font (a memory
// device context's default), white on black, at the overlay's corner.
Picture OverlayFor(int rate)
{
    std::wstring text = std::to_wstring(rate) + L" кадр/с  ";
    Picture p;
    p.width = Corner.right;
    p.height = Corner.bottom;
    MemoryBitmap m = MakeMemoryBitmap(p.width, p.height);
    SetTextColor(m.dc, RGB(255, 255, 255));
    SetBkColor(m.dc, RGB(0, 0, 0));
    TextOutW(m.dc, OverlayLeft, OverlayTop, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    p.pixels.assign(m.bits, m.bits + p.width * p.height);
    for (uint32_t& v : p.pixels)
        v &= 0xFFFFFFu;
    EndMemoryBitmap(m);
    return p;
}

int WhitePixels(const Picture& p)
{
    int n = 0;
    for (uint32_t v : p.pixels)
        n += v == 0xFFFFFFu;
    return n;
}

// Pixels where one picture is white and the other is not.
int WhiteMismatch(const Picture& a, const Picture& b)
{
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        n += (a.pixels[i] == 0xFFFFFFu) != (b.pixels[i] == 0xFFFFFFu);
    return n;
}

using OverlayTest = SaverFixture;

TEST_F(OverlayTest, ShowsAPlausibleRateInTheCorner)
{
    SetSetting("ShowFPS", "1");
    const DWORD started = GetTickCount();
    saver = StartSaver("/s");
    ASSERT_NE(WaitForTopWindow(saver.id, "Zentrix", EventLimit), nullptr);
    // The text is the average rate since the animation started: at least the frames
    // seen here, over all the time since the process was made.
    constexpr int Seen = 50;
    ASSERT_TRUE(WaitForFrames(saver, Seen, EventLimit)) << "the saver does not paint";
    Picture shown = CaptureScreen(Corner);
    const int leastRate = static_cast<int>(Seen * 1000 / (GetTickCount() - started));
    ASSERT_GT(WhitePixels(shown), 50) << "no white text in the corner";

    int best = -1, bestMismatch = INT32_MAX;
    for (int rate = 0; rate <= 200; ++rate) {
        int mismatch = WhiteMismatch(shown, OverlayFor(rate));
        if (mismatch < bestMismatch) {
            best = rate;
            bestMismatch = mismatch;
        }
    }
    // The timer asks for a frame every 10 ms: no more than 100 a second, and a
    // little for the clock's steps.
    EXPECT_GE(best, leastRate);
    EXPECT_LE(best, 110);
    EXPECT_LE(bestMismatch, 10) << "the text is not the overlay for " << best;
    std::printf("overlay reads %d frames per second, this test saw at least %d\n", best,
                leastRate);
}

TEST_F(OverlayTest, DrawsNothingWhenOff)
{
    saver = StartSaver("/s");
    ASSERT_NE(WaitForTopWindow(saver.id, "Zentrix", EventLimit), nullptr);
    // The overlay would be there from the first frame on; the cloud starts in the
    // middle of the screen and is far from the corner yet.
    ASSERT_TRUE(WaitForFrames(saver, 2, EventLimit)) << "the saver does not paint";
    EXPECT_EQ(CheckCloud(CaptureScreen(Corner)).lit, 0);
}

TEST_F(OverlayTest, ManyFramesShowOneGreyCloudAndNoTrails)
{
    saver = StartSaver("/s");
    ASSERT_NE(WaitForTopWindow(saver.id, "Zentrix", EventLimit), nullptr);
    // A frame copies only what it changed: a square left behind by the copy would
    // stay lit and add to the count, frame after frame. Some frames between reads.
    // A read can also land between two pieces of one frame's copy, and show part of
    // a square, or a square twice, for that moment only: what a read finds outside
    // whole squares, or beyond one cloud, counts where a read a frame later still
    // finds it.
    int most = 0, reads = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(WaitForFrames(saver, 4, EventLimit)) << "read " << i << ": no frames";
        const CloudCheck c = CheckCloud(CaptureScreen());
        EXPECT_EQ(c.notGrey, 0) << "read " << i;
        if (c.outsideBlocks > 0 || c.lit > CloudPoints * 9) {
            ASSERT_TRUE(WaitForFrames(saver, 1, EventLimit)) << "read " << i << ": no frames";
            const CloudCheck later = CheckCloud(CaptureScreen());
            size_t stayed = 0;
            for (size_t at : c.outsideAt)
                stayed += std::binary_search(later.outsideAt.begin(), later.outsideAt.end(), at);
            EXPECT_EQ(stayed, 0u) << "read " << i << ": " << c.outsideBlocks << " pixels outside whole squares, "
                                  << later.outsideBlocks << " a frame later";
            EXPECT_TRUE(c.lit <= CloudPoints * 9 || later.lit <= CloudPoints * 9)
                << "read " << i << ": more than one cloud (" << c.lit << " and " << later.lit << " lit pixels)";
        }
        most = c.lit > most ? c.lit : most;
        ++reads;
    }
    EXPECT_GT(most, 0) << "no cloud in " << reads << " reads";
}

}  // namespace
