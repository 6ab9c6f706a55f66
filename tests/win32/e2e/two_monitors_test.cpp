// Zentrix.scr on two monitors, as tools/with-two-monitors.sh lays them out: 800 x 600
// at (0, 0), the primary, and 640 x 480 at (800, 0). The saver window keeps the
// primary monitor; the other one lies under a cover of the saver's own, and a real
// click there reaches the saver's rules without taking the focus from it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/win32/e2e/saver_process.h"

namespace {

constexpr DWORD StartLimit = EventLimit;
constexpr DWORD ExitLimit = EventLimit;

const RECT PrimaryMonitor = {0, 0, 800, 600};
const RECT SecondMonitor = {800, 0, 1440, 480};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(monitor, &info);
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        reinterpret_cast<std::vector<RECT>*>(data)->insert(
            reinterpret_cast<std::vector<RECT>*>(data)->begin(), info.rcMonitor);
    else
        reinterpret_cast<std::vector<RECT>*>(data)->push_back(info.rcMonitor);
    return TRUE;
}

// A real click, through the system's input queue, at a point of the screen.
void ClickAt(int x, int y)
{
    SetCursorPos(x, y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

// A white window of this test on the second monitor: the live desktop that the
// saver must hide, and what a click there would activate.
HWND MakeDesktopWindow()
{
    HWND window = MakePlainWindow("ZentrixTestDesktop", WHITE_BRUSH, SecondMonitor);
    const DWORD start = GetTickCount();
    while (CheckCloud(CaptureScreen(SecondMonitor)).lit == 0 && GetTickCount() - start < EventLimit)
        PumpFor(10);
    return window;
}

class TwoMonitors : public SaverFixture {
protected:
    void SetUp() override
    {
        SaverFixture::SetUp();
        desktop = MakeDesktopWindow();
        ASSERT_NE(desktop, nullptr);
    }
    void TearDown() override
    {
        SaverFixture::TearDown();
        DestroyWindow(desktop);
    }
    void Start()
    {
        saver = StartSaver("/s");
        window = WaitForTopWindow(saver.id, "Zentrix", StartLimit);
        ASSERT_NE(window, nullptr) << "no saver window";
        cover = WaitForTopWindow(saver.id, "ZentrixCover", StartLimit);
        ASSERT_NE(cover, nullptr) << "no cover on the second monitor";
        ASSERT_TRUE(WaitForFrames(saver, 2, EventLimit, PrimaryMonitor)) << "the saver does not paint";
    }
    HWND desktop = nullptr, window = nullptr, cover = nullptr;
};

TEST_F(TwoMonitors, TheTestPlatformHasThem)
{
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_TRUE(SameRect(monitors[0], PrimaryMonitor));
    EXPECT_TRUE(SameRect(monitors[1], SecondMonitor));
}

TEST_F(TwoMonitors, TheSaverKeepsThePrimaryAndTheCoverBlacksOutTheOther)
{
    ASSERT_GT(CheckCloud(CaptureScreen(SecondMonitor)).lit, 0) << "nothing there to cover";
    Start();
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_TRUE(SameRect(r, PrimaryMonitor))
        << r.left << "," << r.top << " " << r.right << "x" << r.bottom;
    GetWindowRect(cover, &r);
    EXPECT_TRUE(SameRect(r, SecondMonitor))
        << r.left << "," << r.top << " " << r.right << "x" << r.bottom;
    EXPECT_TRUE(GetWindowLongA(cover, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(TopWindowsOf(saver.id).size(), 2u);

    EXPECT_EQ(CheckCloud(CaptureScreen(SecondMonitor)).lit, 0) << "the live desktop shows";
    const CloudCheck c = CheckCloud(CaptureScreen(PrimaryMonitor));
    EXPECT_GE(c.lit, 300);
    EXPECT_EQ(c.notGrey, 0);
}

TEST_F(TwoMonitors, AClickOnTheOtherMonitorAsksAndAnAcceptedOneEndsTheSaver)
{
    SetUsePassword(true);
    SetPasswordAnswer(false);
    Start();
    ClickAt(1000, 200);
    ASSERT_TRUE(WaitForPasswordCalls(1, ExitLimit)) << "the click did not reach the saver";
    EXPECT_TRUE(WaitForFrames(saver, 2, EventLimit, PrimaryMonitor)) << "the saver stopped painting";
    EXPECT_TRUE(IsWindowVisible(cover)) << "a refused close took the cover away";
    EXPECT_EQ(GetForegroundWindow(), window) << "the click took the focus from the saver";

    SetPasswordAnswer(true);
    ClickAt(1000, 200);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
    EXPECT_FALSE(IsWindow(cover));
}

// Closes sent to the cover from another program: each one asks, a refused one
// leaves the cover black over the live desktop, an accepted one ends the saver.
TEST_F(TwoMonitors, ACloseSentToTheCoverIsACloseOfTheSaver)
{
    SetUsePassword(true);
    SetPasswordAnswer(false);
    Start();
    const struct {
        UINT message;
        WPARAM wParam;
    } closes[] = {{WM_CLOSE, 0}, {WM_SYSCOMMAND, SC_CLOSE}, {WM_SYSCOMMAND, SC_CLOSE | 3}};
    DWORD calls = 0;
    for (const auto& close : closes) {
        PostMessageA(cover, close.message, close.wParam, 0);
        ASSERT_TRUE(WaitForPasswordCalls(++calls, ExitLimit))
            << std::hex << close.message << " " << close.wParam << ": no password prompt";
        EXPECT_TRUE(WaitForFrames(saver, 2, EventLimit, PrimaryMonitor));
        EXPECT_TRUE(IsWindowVisible(cover)) << std::hex << close.message << " " << close.wParam;
        EXPECT_EQ(CheckCloud(CaptureScreen(SecondMonitor)).lit, 0) << "the live desktop shows";
    }
    EXPECT_EQ(PasswordCalls(), calls) << "asked twice for one close";

    SetPasswordAnswer(true);
    PostMessageA(cover, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
}

}  // namespace
