// Zentrix.scr started as the system starts it: the full-screen saver for each form of
// the run switch, the settings and password-change modes, the preview inside a
// window of this test, the error box of a preview without a window, and the test
// for a second instance.
#include <gtest/gtest.h>

#include "tests/win32/e2e/saver_process.h"
#include "types/version.h"

namespace {

constexpr DWORD StartLimit = EventLimit;  // for a window to appear
constexpr DWORD ExitLimit = EventLimit;   // for the process to end once it should

using SaverTest = SaverFixture;

// ---- Full screen ----------------------------------------------------------------

class FullScreenSwitch : public SaverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullScreenSwitch, CoversTheDesktopWithAGreyCloud)
{
    saver = StartSaver(GetParam());
    ASSERT_NE(saver.process, nullptr);
    HWND window = WaitForTopWindow(saver.id, "Zentrix", StartLimit);
    ASSERT_NE(window, nullptr) << "no saver window";
    EXPECT_EQ(TextOf(window), L"Zentrix Screen Saver");

    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_POPUP);

    ASSERT_TRUE(WaitForFrames(saver, 2, EventLimit)) << "the saver does not paint";
    CloudCheck c = CheckCloud(CaptureScreen());
    EXPECT_GE(c.lit, 300);
    EXPECT_LE(c.lit, 1800);
    EXPECT_EQ(c.notGrey, 0);
    EXPECT_EQ(c.outsideBlocks, 0);

    EXPECT_TRUE(WaitForFrames(saver, 2, EventLimit)) << "the cloud does not move";
}

INSTANTIATE_TEST_SUITE_P(RunSwitches, FullScreenSwitch,
                         ::testing::Values("/s", "/S", "-s", "s", "xs"));

TEST_F(SaverTest, ASecondStartEndsAtOnceAndLeavesTheFirstRunning)
{
    saver = StartSaver("/s");
    ASSERT_NE(WaitForTopWindow(saver.id, "Zentrix", StartLimit), nullptr);

    for (const char* arguments : {"/s", "/p 1234"}) {
        second = StartSaver(arguments);
        EXPECT_EQ(WaitForExit(second, ExitLimit), 0u) << arguments;
        StopSaver(second);
    }
    EXPECT_TRUE(WaitForFrames(saver, 2, EventLimit)) << "the first saver no longer paints";
    EXPECT_NE(WaitForTopWindow(saver.id, "Zentrix", 0), nullptr);
}

// Two full-screen starts a few milliseconds apart, as a launcher that fires twice
// makes them: one saver runs, the other ends silently, every time.
TEST_F(SaverTest, TwoStartsAtOnceGiveOneSaver)
{
    constexpr int Rounds = 12;
    for (int round = 0; round < Rounds; ++round) {
        saver = StartSaver("/s");
        second = StartSaver("/s");
        ASSERT_NE(saver.process, nullptr);
        ASSERT_NE(second.process, nullptr);
        // Whichever lost ends with 0; the winner shows its window.
        DWORD start = GetTickCount();
        while (StillRunning(saver) && StillRunning(second) && GetTickCount() - start < ExitLimit)
            PumpFor(20);
        const bool firstWon = StillRunning(saver);
        SaverProcess& winner = firstWon ? saver : second;
        SaverProcess& loser = firstWon ? second : saver;
        EXPECT_EQ(WaitForExit(loser, 0), 0u) << "round " << round << ": two savers";
        EXPECT_NE(WaitForTopWindow(winner.id, "Zentrix", StartLimit), nullptr)
            << "round " << round;
        EXPECT_TRUE(WaitForFrames(winner, 2, EventLimit)) << "round " << round;
        StopSaver(saver);
        StopSaver(second);
        if (HasFailure())
            break;
    }
}

// ---- Settings and password change ------------------------------------------------

class SettingsSwitch : public SaverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsSwitch, OpensTheSettingsDialog)
{
    saver = StartSaver(GetParam());
    HWND dialog = WaitForTopWindow(saver.id, "#32770", StartLimit);
    ASSERT_NE(dialog, nullptr) << "no dialog";
    EXPECT_EQ(WaitForTopWindow(saver.id, "Zentrix", 0), nullptr);
    EXPECT_EQ(TextOf(dialog), L"Zentrix Screen Saver v" ZX_VERSION_SHORT);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDCANCEL)), L"Отмена") << "captions lost on the way";
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
}

INSTANTIATE_TEST_SUITE_P(OtherSwitches, SettingsSwitch,
                         ::testing::Values("", "/c", "/c:1234", "x", "//s", "/p:1234"));

TEST_F(SaverTest, PasswordChangeShowsNoWindowOfItsOwn)
{
    saver = StartSaver("/a 1234");
    DWORD start = GetTickCount();
    bool sawWindow = false;
    while (WaitForSingleObject(saver.process, 0) != WAIT_OBJECT_0 &&
           GetTickCount() - start < ExitLimit) {
        sawWindow = sawWindow || WaitForTopWindow(saver.id, "Zentrix", 0) != nullptr;
        PumpFor(20);
    }
    EXPECT_EQ(WaitForExit(saver, 0), 0u);
    EXPECT_FALSE(sawWindow);
}

// ---- Preview ------------------------------------------------------------------------

// A stand-in for the display settings' preview area: a plain window of 152 x 112
// on this test's thread.
HWND MakePreviewParent()
{
    return MakePlainWindow("PreviewParent", BLACK_BRUSH, RECT{300, 200, 452, 312});
}

HWND WaitForChild(HWND parent, DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        HWND child = FindWindowExA(parent, nullptr, "Zentrix", nullptr);
        if (child != nullptr || GetTickCount() - start >= ms)
            return child;
        PumpFor(20);
    }
}

TEST_F(SaverTest, PreviewFillsItsParentIgnoresInputAndEndsWithIt)
{
    SetUsePassword(true);  // the preview never asks
    ClearPasswordModule();
    SetPasswordAnswer(false);
    HWND parent = MakePreviewParent();
    ASSERT_NE(parent, nullptr);
    saver = StartSaver("/p " + std::to_string(reinterpret_cast<uintptr_t>(parent)));
    HWND child = WaitForChild(parent, StartLimit);
    ASSERT_NE(child, nullptr) << "no preview window";

    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 152);
    EXPECT_EQ(client.bottom, 112);
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_CHILD);

    // Under Wine a child window whose parent belongs to another process draws into
    // nothing that reaches the screen, so the preview's pixels cannot be read back
    // here; the one-pixel squares are checked where the DIB section filled by the
    // core is compared with the software run. So the inputs are sent, each taken
    // when the call returns, and a preview that took one for a close would be gone
    // within its half a second's exit wait.
    const UINT inputs[] = {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEWHEEL,
                           WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE,
                           WM_MOUSEMOVE, WM_MOUSEMOVE};
    for (UINT message : inputs)
        SendMessageA(child, message, message == WM_KEYDOWN ? 'A' : 0, 0);
    EXPECT_TRUE(StillRunning(saver, 1000)) << "input ended the preview";

    DestroyWindow(parent);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
    EXPECT_EQ(PasswordCalls(), 0u) << "the preview asked for the password";
}

TEST_F(SaverTest, AFramedParentHoldsThePreviewInsideItsFrame)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                  320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    PumpFor(100);
    saver = StartSaver("/p " + std::to_string(reinterpret_cast<uintptr_t>(parent)));
    HWND child = WaitForChild(parent, StartLimit);
    ASSERT_NE(child, nullptr) << "no preview window";
    RECT inside, preview;
    GetClientRect(parent, &inside);
    GetWindowRect(child, &preview);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&preview), 2);
    EXPECT_LT(inside.right, 320) << "the parent has no frame";
    EXPECT_EQ(preview.left, 0);
    EXPECT_EQ(preview.top, 0);
    EXPECT_EQ(preview.right, inside.right);
    EXPECT_EQ(preview.bottom, inside.bottom);
    DestroyWindow(parent);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
}

TEST_F(SaverTest, ARunningPreviewNeverStopsAFullScreenStart)
{
    HWND parent = MakePreviewParent();
    ASSERT_NE(parent, nullptr);
    saver = StartSaver("/p " + std::to_string(reinterpret_cast<uintptr_t>(parent)));
    ASSERT_NE(WaitForChild(parent, StartLimit), nullptr) << "no preview window";
    second = StartSaver("/s");
    EXPECT_NE(WaitForTopWindow(second.id, "Zentrix", StartLimit), nullptr)
        << "the preview stopped the full-screen saver";
    EXPECT_TRUE(WaitForFrames(second, 2, EventLimit)) << "the full-screen saver does not paint";
    EXPECT_TRUE(StillRunning(saver)) << "the full-screen start stopped the preview";
    DestroyWindow(parent);
}

class PreviewWithoutWindow : public SaverTest,
                             public ::testing::WithParamInterface<std::string> {};

TEST_P(PreviewWithoutWindow, SaysTheWindowCannotBeMade)
{
    // The named windows, made here: one destroyed again, one message-only (the
    // desktop's own window is there already).
    std::string arguments = GetParam();
    HWND named = nullptr;
    if (arguments == "dead" || arguments == "message-only") {
        named = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10,
                                arguments == "dead" ? nullptr : HWND_MESSAGE, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(named, nullptr);
        if (arguments == "dead")
            DestroyWindow(named);
    } else if (arguments == "desktop") {
        named = GetDesktopWindow();
    }
    if (named != nullptr)
        arguments = "/p " + std::to_string(reinterpret_cast<uintptr_t>(named));
    saver = StartSaver(arguments);
    HWND box = WaitForTopWindow(saver.id, "#32770", StartLimit);
    ASSERT_NE(box, nullptr) << "no message box; the saver " << (StillRunning(saver) ? "still runs" : "has ended")
                            << " with " << TopWindowsOf(saver.id).size() << " windows of its own";
    EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), L"Невозможно создать окно !");
    EXPECT_EQ(TextOf(box), L"");
    EXPECT_TRUE(StillRunning(saver, 300)) << "the box must wait for its answer";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
    if (GetParam() == "message-only")
        DestroyWindow(named);
}

// "-" reads as -3, the parent of message-only windows, as 4294967293 does.
INSTANTIATE_TEST_SUITE_P(Handles, PreviewWithoutWindow,
                         ::testing::Values("/p", "/P", "dead", "/p -", "/p 4294967293",
                                           "desktop", "message-only"));

}  // namespace
