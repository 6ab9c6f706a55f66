// The real screen of the saver: with ShowFPS on, white text at the overlay's corner that reads
// as a plausible rate followed by the Russian suffix; with it off, nothing there;
// and over many frames one grey cloud on black and nothing left behind.
#include <gtest/gtest.h>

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
    saver = StartSaver("/s");
    ASSERT_NE(WaitForTopWindow(saver.id, "Zentrix", 5000), nullptr);
    Sleep(2000);
    Picture shown = CaptureScreen(Corner);
    ASSERT_GT(WhitePixels(shown), 50) << "no white text in the corner";

    int best = -1, bestMismatch = INT32_MAX;
    for (int rate = 0; rate <= 200; ++rate) {
        int mismatch = WhiteMismatch(shown, OverlayFor(rate));
        if (mismatch < bestMismatch) {
            best = rate;
            bestMismatch = mismatch;
        }
    }
    // The timer asks for a frame every 10 ms; a frame takes far less.
    EXPECT_GE(best, 20);
    EXPECT_LE(best, 110);
    EXPECT_LE(bestMismatch, 10) << "the text is not the overlay for " << best;
    std::printf("overlay reads %d frames per second\n", best);
}

TEST_F(OverlayTest, DrawsNothingWhenOff)
{
    saver = StartSaver("/s");
    ASSERT_NE(WaitForTopWindow(saver.id, "Zentrix", 5000), nullptr);
    Sleep(1500);
    // The cloud starts in the middle of the screen and is far from the corner yet.
    EXPECT_EQ(CheckCloud(CaptureScreen(Corner)).lit, 0);
}

TEST_F(OverlayTest, ManyFramesShowOneGreyCloudAndNoTrails)
{
    saver = StartSaver("/s");
    ASSERT_NE(WaitForTopWindow(saver.id, "Zentrix", 5000), nullptr);
    Sleep(500);
    // A frame copies only what it changed: a square left behind by the copy would
    // stay lit and add to the count, frame after frame.
    int most = 0, reads = 0;
    for (int i = 0; i < 40; ++i, Sleep(150)) {
        const CloudCheck c = CheckCloud(CaptureScreen());
        EXPECT_EQ(c.notGrey, 0) << "read " << i;
        EXPECT_EQ(c.outsideBlocks, 0) << "read " << i;
        EXPECT_LE(c.lit, CloudPoints * 9) << "read " << i << ": more than one cloud";
        most = c.lit > most ? c.lit : most;
        ++reads;
    }
    EXPECT_GT(most, 0) << "no cloud in " << reads << " reads";
}

}  // namespace
