// What ends the full-screen saver and what does not: real messages posted to its
// window, mouse movement with and without MouseSens, and every kind of close while
// the test password module refuses and then accepts.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/win32/e2e/saver_process.h"

namespace {

constexpr DWORD StartLimit = EventLimit;
constexpr DWORD ExitLimit = EventLimit;

class ExitTest : public SaverFixture {
protected:
    // Starts the saver and waits until it paints.
    void Start()
    {
        saver = StartSaver("/s");
        window = WaitForTopWindow(saver.id, "Zentrix", StartLimit);
        ASSERT_NE(window, nullptr) << "no saver window";
        ASSERT_TRUE(WaitForFrames(saver, 2, EventLimit)) << "the saver does not paint";
    }
    // Whether the saver has taken what was posted to its window and goes on: it
    // paints two more frames, which it does only after its posted messages, and
    // its window stays.
    bool GoesOn()
    {
        return WaitForFrames(saver, 2, EventLimit) && IsWindow(window) && IsWindowVisible(window);
    }
    // Whether the saver has begun to end: its window has gone, or the process.
    bool Ended()
    {
        return !IsWindow(window) || !IsWindowVisible(window) || !StillRunning(saver);
    }
    HWND window = nullptr;
};

// ---- Single inputs -----------------------------------------------------------------

struct Input {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool ends;
};

constexpr LPARAM AltDown = 1 << 29;

const Input Inputs[] = {
    {"KeyPress", WM_KEYDOWN, 'A', 0, true},
    {"LeftClick", WM_LBUTTONDOWN, MK_LBUTTON, 0, true},
    {"RightClick", WM_RBUTTONDOWN, MK_RBUTTON, 0, true},
    {"WheelTurn", WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16, 0, true},
    {"SysCommandClose", WM_SYSCOMMAND, SC_CLOSE, 0, true},
    // The system's own handling reads the command without its four low bits.
    {"SysCommandCloseLowBits", WM_SYSCOMMAND, SC_CLOSE | 3, 0, true},
    {"AltF4", WM_SYSKEYDOWN, VK_F4, AltDown, true},
    {"PostedClose", WM_CLOSE, 0, 0, true},
    {"MiddleClick", WM_MBUTTONDOWN, MK_MBUTTON, 0, false},
    {"SystemKey", WM_SYSKEYDOWN, VK_MENU, AltDown, false},
    {"F10", WM_SYSKEYDOWN, VK_F10, 0, false},
    {"KeyRelease", WM_KEYUP, 'A', 0, false},
    {"OtherSysCommand", WM_SYSCOMMAND, SC_SCREENSAVE, 0, false},
};

class SingleInput : public ExitTest, public ::testing::WithParamInterface<Input> {};

TEST_P(SingleInput, EndsTheSaverOrNot)
{
    Start();
    const Input& in = GetParam();
    PostMessageA(window, in.message, in.wParam, in.lParam);
    if (in.ends)
        EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
    else
        EXPECT_TRUE(GoesOn());
}

INSTANTIATE_TEST_SUITE_P(Inputs, SingleInput, ::testing::ValuesIn(Inputs),
                         [](const ::testing::TestParamInfo<Input>& info) {
                             return std::string(info.param.name);
                         });

// ---- Mouse movement -------------------------------------------------------------------

// The system adds moves of its own: Wine sends the window one WM_MOUSEMOVE when it
// appears under the cursor, and one when the password prompt has gone. The rule
// counts messages, whatever their source, so a test can only say that the saver
// took at least three of its moves and at most five: no fewer than four messages
// and no more than five in all.
constexpr int SystemMoves = 1;

void PostMoves(HWND window, int count)
{
    for (int i = 0; i < count; ++i)
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(100 + i, 100));
}

// Posts moves one at a time, each taken (two frames painted after it, or the saver
// gone), until `ended` says so; the number posted, or 0 when `limit` moves did not
// do it.
template <typename Ended>
int MovesUntil(const SaverProcess& saver, HWND window, int limit, Ended ended)
{
    for (int n = 1; n <= limit; ++n) {
        PostMoves(window, 1);
        WaitForFrames(saver, 2, EventLimit);
        if (ended())
            return n;
    }
    return 0;
}

TEST_F(ExitTest, WithMouseSensTheFifthMoveEnds)
{
    Start();
    int n = MovesUntil(saver, window, 5, [&] { return Ended(); });
    EXPECT_GE(n, 5 - SystemMoves);
    EXPECT_LE(n, 5);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
}

TEST_F(ExitTest, WithoutMouseSensMovesNeverEnd)
{
    SetSetting("MouseSens", "0");
    Start();
    PostMoves(window, 50);
    EXPECT_TRUE(GoesOn());
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
}

// ---- Closes with the password refused --------------------------------------------------

class RefusedClose : public ExitTest, public ::testing::WithParamInterface<Input> {};

TEST_P(RefusedClose, KeepsTheSaverRunningAndPaintingUntilAccepted)
{
    SetUsePassword(true);
    SetPasswordAnswer(false);
    Start();
    const Input& in = GetParam();
    PostMessageA(window, in.message, in.wParam, in.lParam);
    ASSERT_TRUE(WaitForPasswordCalls(1, ExitLimit)) << "no password prompt";

    EXPECT_TRUE(GoesOn()) << "the window went, or it no longer paints";
    EXPECT_EQ(PasswordCalls(), 1u) << "asked twice for one close";
    EXPECT_EQ(PasswordOwner(), window) << "the prompt belongs to the saver window";

    SetPasswordAnswer(true);
    PostMessageA(window, in.message, in.wParam, in.lParam);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
    EXPECT_EQ(PasswordCalls(), 2u);
}

const Input Closes[] = {
    {"KeyPress", WM_KEYDOWN, 'A', 0, true},
    {"LeftClick", WM_LBUTTONDOWN, MK_LBUTTON, 0, true},
    {"SysCommandClose", WM_SYSCOMMAND, SC_CLOSE, 0, true},
    {"SysCommandCloseLowBits", WM_SYSCOMMAND, SC_CLOSE | 0xF, 0, true},
    {"AltF4", WM_SYSKEYDOWN, VK_F4, AltDown, true},
    {"PostedClose", WM_CLOSE, 0, 0, true},
    {"PostedDestroy", WM_DESTROY, 0, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Closes, RefusedClose, ::testing::ValuesIn(Closes),
                         [](const ::testing::TestParamInfo<Input>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ExitTest, SentCloseIsRefusedLikeAPostedOne)
{
    SetUsePassword(true);
    SetPasswordAnswer(false);
    Start();
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(PasswordCalls(), 2u);
    EXPECT_TRUE(GoesOn());
}

TEST_F(ExitTest, ARefusalGivesFiveMoreMoves)
{
    SetUsePassword(true);
    SetPasswordAnswer(false);
    Start();
    ASSERT_GT(MovesUntil(saver, window, 5, [] { return PasswordCalls() >= 1; }), 0);
    // Without a fresh count the very next move would ask again.
    int n = MovesUntil(saver, window, 5, [] { return PasswordCalls() >= 2; });
    EXPECT_GE(n, 5 - SystemMoves);
    EXPECT_LE(n, 5);
    EXPECT_TRUE(StillRunning(saver));

    SetPasswordAnswer(true);
    PostMoves(window, 5);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
}

// ---- A password module that keeps its own floating-point settings ---------------

// What a module may leave behind when it returns: the x87 unit trapping inexact
// results, or trapping everything with a 24-bit significand.
struct LeftSettings {
    const char* name;
    DWORD x87Control, sseControl;
};

const LeftSettings Leaves[] = {
    {"X87InexactUnmasked", 0x035F, LeaveAlone},
    {"X87AllUnmasked", 0x0000, LeaveAlone},
};

class LeftByTheModule : public ExitTest, public ::testing::WithParamInterface<LeftSettings> {};

TEST_P(LeftByTheModule, TheSaverGoesOnPaintingAndEndsWhenAccepted)
{
    SetUsePassword(true);
    SetPasswordAnswer(false);
    SetPasswordLeaves(GetParam().x87Control, GetParam().sseControl);
    Start();
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    ASSERT_TRUE(WaitForPasswordCalls(1, ExitLimit)) << "no password prompt";

    // A trap in the frames after the prompt ends the process, or leaves it caught
    // without painting.
    EXPECT_TRUE(GoesOn()) << "no longer painting; ended with " << std::hex << WaitForExit(saver, 0);

    SetPasswordAnswer(true);
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(WaitForExit(saver, ExitLimit), 0u);
}

INSTANTIATE_TEST_SUITE_P(Leaves, LeftByTheModule, ::testing::ValuesIn(Leaves),
                         [](const ::testing::TestParamInfo<LeftSettings>& info) {
                             return std::string(info.param.name);
                         });

// ---- Another program that hangs ---------------------------------------------------

// A program on the desktop whose window no longer reads its messages must not hold
// the saver's end: the process goes promptly, and its window with it.
TEST_F(ExitTest, AHungWindowElsewhereDoesNotHoldTheExit)
{
    // The exit waits half a second at most for the desktop's redraw: a wait on the
    // hung window never ends, a slow run under Wine does.
    constexpr DWORD HungExitLimit = 15000;
    second = StartProgram(WinePath(ZX_HUNG_WINDOW_PATH), "");
    ASSERT_NE(WaitForTopWindow(second.id, "ZentrixTestHung", StartLimit), nullptr);
    Start();
    const DWORD posted = GetTickCount();
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(WaitForExit(saver, HungExitLimit), 0u) << "the exit waits on the hung window";
    std::printf("the saver ended %lu ms after the key\n", GetTickCount() - posted);
    EXPECT_FALSE(IsWindow(window) && IsWindowVisible(window)) << "the saver window stays up";
}

// The ending saver waits for the desktop's redraw, which the hung window holds; a
// full-screen start meanwhile is a saver of its own, not a second one.
TEST_F(ExitTest, AStartWhileTheLastSaverWaitsForTheRedrawRuns)
{
    second = StartProgram(WinePath(ZX_HUNG_WINDOW_PATH), "");
    ASSERT_NE(WaitForTopWindow(second.id, "ZentrixTestHung", StartLimit), nullptr);
    Start();
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    const DWORD start = GetTickCount();
    while (IsWindow(window) && IsWindowVisible(window) && GetTickCount() - start < ExitLimit)
        Sleep(5);
    ASSERT_TRUE(StillRunning(saver)) << "gone before its redraw wait";
    SaverProcess next = StartSaver("/s");
    EXPECT_NE(WaitForTopWindow(next.id, "Zentrix", StartLimit), nullptr)
        << "the start took the ending saver for a running one";
    EXPECT_TRUE(WaitForFrames(next, 2, EventLimit)) << "the new saver does not paint";
    StopSaver(next);
}

}  // namespace
