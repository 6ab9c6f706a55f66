// The saver window in this test's own process: the command-line rules of start-up,
// the back buffer and view values that a size change makes, and a close sequence
// that runs more than once. No password is set here, so every close is let through,
// except where the test password module's prompt is asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/win32/covers.h"
#include "render/frame.h"
#include "host/win32/host.h"
#include "render/render.h"
#include "host/win32/saver.h"
#include "host/win32/startup.h"
#include "tests/win32/unit/support.h"

namespace {

// ---- Command line and mode --------------------------------------------------------

TEST(StartupRules, ClockSeedIsMillisecondsSinceMidnight)
{
    SYSTEMTIME t = {};
    EXPECT_EQ(ClockSeed(t), 0u);
    t.wHour = 23, t.wMinute = 59, t.wSecond = 59, t.wMilliseconds = 999;
    // 23 h, 59 min, 59 s and 999 ms give 82800000 + 3540000 + 59000 + 999 = 86399999, one short of
    // a full day, so the seed never reaches 86400000.
    EXPECT_EQ(ClockSeed(t), 86399999u);
    t.wHour = 1, t.wMinute = 2, t.wSecond = 3, t.wMilliseconds = 4;
    // 3600000 + 120000 + 3000 + 4: each field has a different value, so mixing up two of them
    // changes the sum.
    EXPECT_EQ(ClockSeed(t), 3723004u);
}

TEST(StartupRules, FirstArgumentSelectsTheMode)
{
    // Case does not matter, and in a two-character argument neither does the first character:
    // "/s", "-s", "ss" and "xs" all select the full screen. Anything longer falls to the settings,
    // so "/p:1234", "//s" and "/s " with its blank do too.
    const struct {
        const char* argument;
        SaverMode mode;
    } cases[] = {
        {"/s", SaverMode::FullScreen},     {"-s", SaverMode::FullScreen},
        {"/S", SaverMode::FullScreen},     {"s", SaverMode::FullScreen},
        {"S", SaverMode::FullScreen},      {"ss", SaverMode::FullScreen},
        {"xs", SaverMode::FullScreen},     {"/p", SaverMode::Preview},
        {"/P", SaverMode::Preview},        {"/a", SaverMode::ChangePassword},
        {"/A", SaverMode::ChangePassword}, {"a", SaverMode::ChangePassword},
        {"", SaverMode::Settings},         {"/", SaverMode::Settings},
        {"/c", SaverMode::Settings},       {"/c:1234", SaverMode::Settings},
        {"c", SaverMode::Settings},        {"C", SaverMode::Settings},
        {"x", SaverMode::Settings},        {"//s", SaverMode::Settings},
        {"/p:1234", SaverMode::Settings},  {"/s ", SaverMode::Settings},
    };
    // The argument is printed in quotes so that the empty one and the trailing blank can be told
    // apart in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(ModeOf(NormaliseCommandArg(c.argument)), c.mode) << '"' << c.argument << '"';
}

TEST(StartupRules, CommandLineSplitsAtBlanksAndControlsAndKeepsQuotedStretches)
{
    // Quotes join rather than split: a"b c"d is the one argument "ab cd". An empty pair or a lone
    // quote still yields an empty argument, while an empty line yields none. In the last row the
    // literal is cut after \x01, because the b that follows would otherwise be read as another hex
    // digit of the escape.
    const struct {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"Zentrix.scr /s", {"Zentrix.scr", "/s"}},
        {"\"C:\\Program Files\\Zentrix.scr\" /p 1234",
         {"C:\\Program Files\\Zentrix.scr", "/p", "1234"}},
        {"  Zentrix.scr\t/c:5\r\n", {"Zentrix.scr", "/c:5"}},
        {"z \"/s\"", {"z", "/s"}},
        {"z a\"b c\"d", {"z", "ab cd"}},
        {"z \"\" /s", {"z", "", "/s"}},
        {"", {}},
        {"\"", {""}},
        // As many arguments as a line of that length can hold.
        {"a b c", {"a", "b", "c"}},
        {"a\x01" "b\x20" "c ", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        const ArgumentList list = SplitCommandLine(c.line);
        // Copied out before the free below. The caller owns the list and gives it back with a
        // single free of `items`, also when the count is 0.
        const std::vector<std::string> arguments(list.items, list.items + list.count);
        EXPECT_EQ(arguments, c.arguments) << c.line;
        std::free(list.items);
    }
    // No limit on the length of an argument or on their number.
    const std::string word(40000, 'w');
    std::string line;
    for (int i = 0; i < 100; ++i)
        line += word + ' ';
    // The line is 100 times 40001 characters, about four million, and ends in a blank, which must
    // not count as a 101st argument.
    const ArgumentList list = SplitCommandLine(line.c_str());
    ASSERT_EQ(list.count, 100u);
    for (size_t i = 0; i < list.count; ++i)
        EXPECT_EQ(list.items[i], word) << i;
    std::free(list.items);
}

// The preview's parent, from the handle's text: every kind of window a caller may
// name, made here with the system's STATIC class.
TEST(StartupRules, APreviewParentIsAWindowThatCanBeSeen)
{
    auto make = [](DWORD style, HWND parent) {
        return CreateWindowExA(0, "STATIC", "", style, 10, 10, 200, 150, parent, nullptr,
                               nullptr, nullptr);
    };
    HWND shown = make(WS_POPUP | WS_VISIBLE, nullptr);
    HWND framed = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
    // The child needs `framed` to exist already, just as `insideMessageOnly` needs `messageOnly`
    // further down.
    HWND child = make(WS_CHILD | WS_VISIBLE, framed);
    HWND neverShown = make(WS_POPUP, nullptr);
    HWND messageOnly = make(0, HWND_MESSAGE);
    // It carries WS_VISIBLE, yet nothing under a message-only window reaches the screen, so a
    // check of the window's own style would not be enough to refuse it.
    HWND insideMessageOnly = make(WS_CHILD | WS_VISIBLE, messageOnly);
    HWND gone = make(WS_POPUP, nullptr);
    for (HWND w : {shown, framed, child, neverShown, messageOnly, insideMessageOnly, gone})
        ASSERT_NE(w, nullptr);
    // Destroyed only after all the others exist, so that none of them can be given its handle
    // value and turn the stale handle into a live one.
    DestroyWindow(gone);
    const struct {
        const char* name;
        HWND window;
        bool taken;
    } cases[] = {
        {"a shown popup", shown, true},
        {"a framed window", framed, true},
        {"a child window", child, true},
        {"a window never shown", neverShown, true},
        {"the desktop's window", GetDesktopWindow(), false},
        {"a message-only window", messageOnly, false},
        {"a child of a message-only window", insideMessageOnly, false},
        {"a destroyed window", gone, false},
        {"HWND_MESSAGE", HWND_MESSAGE, false},
        {"no window", nullptr, false},
    };
    for (const auto& c : cases) {
        // The handle is written as a signed 32-bit decimal: HWND_MESSAGE becomes "-3" and no
        // window becomes "0". Window handles have 32 significant bits, so a 64-bit build loses
        // nothing by the narrowing.
        const std::string text =
            std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(c.window)));
        EXPECT_EQ(PreviewParent(text.c_str()), c.taken ? c.window : nullptr) << c.name;
    }
    // Children go before their parents, because destroying a parent destroys its children too and
    // would leave their handles dead for the later calls.
    for (HWND w : {child, framed, shown, neverShown, insideMessageOnly, messageOnly})
        DestroyWindow(w);
}

// ---- The window ------------------------------------------------------------------------

class SaverWindowTest : public ::testing::Test {
protected:
    // Runs once for this suite and again for each suite derived from it, so the class is
    // registered repeatedly in one process. Whether the class is there shows in SetUp, where
    // creating the window is asserted.
    static void SetUpTestSuite() { RegisterSaverClass(); }
    void SetUp() override
    {
        // Removes just this value, not the key; the result is ignored because the value may be
        // missing already. PromptTest relies on the order: it saves the key before this runs and
        // writes the value again afterwards.
        RegDeleteKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "ScreenSaveUsePassword");
        // The resets come before the window is made, because creation itself writes to this state:
        // PaintEnabled is already true once the window exists.
        ResetHost();
        ResetCore();
        Host.TickCount = SystemTickCount;
        Saver.Window = CreateWindowExA(0, SaverClassName, SaverTitle, WS_POPUP, 0, 0, 0, 0,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(Saver.Window, nullptr);
    }
    void TearDown() override
    {
        // Must run while Covers still holds the window handles; the assignment after it forgets
        // them and drops a fake monitor list that a test installed.
        RemoveCovers();
        Covers = CoverState{};
        DestroyWindow(Saver.Window);
        // Comes last, since closing or destroying the window can leave a quit message in the
        // thread's queue, and the next test would count it as its own.
        DrainQuit();
    }
    // The number of quit messages waiting for this thread, which it takes away. Only
    // those: a visible window's paint message would come back for ever.
    static int DrainQuit()
    {
        int quits = 0;
        MSG msg;
        // Unlike GetMessage, PeekMessage returns nonzero for WM_QUIT as well, so the loop ends
        // only when none is waiting.
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            ++quits;
        return quits;
    }
};

TEST_F(SaverWindowTest, CreationStartsPaintingAndASizeMakesTheBackBufferAndView)
{
    EXPECT_TRUE(Saver.PaintEnabled);
    // Created 0 x 0, as the full-screen window is before it is shown maximised.
    EXPECT_EQ(Drawing.CenterX, 0);
    EXPECT_EQ(Drawing.ScaleX, 0.0f);

    // The centre is half the size. The scales are width / 8 and height / 6 in whole numbers: 1280
    // / 8 = 160, 1024 / 6 = 170 and 112 / 6 = 18, the fractions dropped. Being whole, they can be
    // compared exactly as floats.
    const struct {
        int w, h;
        int32_t centerX, centerY;
        float scaleX, scaleY;
    } sizes[] = {
        {800, 600, 400, 300, 100.0f, 100.0f},
        {1024, 768, 512, 384, 128.0f, 128.0f},
        {1280, 1024, 640, 512, 160.0f, 170.0f},
        {152, 112, 76, 56, 19.0f, 18.0f},
        {0, 0, 0, 0, 0.0f, 0.0f},
    };
    for (const auto& s : sizes) {
        // The size message is handled before this call returns, so the checks can follow at once.
        // A popup without a border has a client area as large as the window.
        SetWindowPos(Saver.Window, nullptr, 0, 0, s.w, s.h, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(Saver.ClientRect.right, s.w);
        EXPECT_EQ(Saver.ClientRect.bottom, s.h);
        EXPECT_EQ(Drawing.CenterX, s.centerX);
        EXPECT_EQ(Drawing.CenterY, s.centerY);
        EXPECT_EQ(Drawing.ScaleX, s.scaleX);
        EXPECT_EQ(Drawing.ScaleY, s.scaleY);
        // These hold for the 0 x 0 row too: an empty window still gets its device contexts and a
        // bitmap.
        EXPECT_NE(Saver.WindowDC, nullptr);
        EXPECT_NE(Saver.BackDC, nullptr);
        EXPECT_NE(Saver.BackBitmap, nullptr);
        // The bitmap has to be selected into the back DC, and the colours set, after every size
        // change and not just the first.
        EXPECT_EQ(GetCurrentObject(Saver.BackDC, OBJ_BITMAP), Saver.BackBitmap);
        EXPECT_EQ(GetTextColor(Saver.BackDC), RGB(255, 255, 255));
        EXPECT_EQ(GetBkColor(Saver.BackDC), RGB(0, 0, 0));
    }
}

TEST_F(SaverWindowTest, FocusGatesPainting)
{
    // Sent straight to the window, so the test does not depend on which window the desktop really
    // gives the focus.
    SendMessageA(Saver.Window, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(Saver.PaintEnabled);
    SendMessageA(Saver.Window, WM_PAINT, 0, 0);
    EXPECT_EQ(Frame.FrameCount, 0);
    SendMessageA(Saver.Window, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(Saver.PaintEnabled);
    // The window was created 0 x 0; it gets a real size before the one paint that is expected to
    // draw.
    SetWindowPos(Saver.Window, nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(Saver.Window, WM_PAINT, 0, 0);
    EXPECT_EQ(Frame.FrameCount, 1);
}

// A paint leaves the window valid, as the default procedure's BeginPaint would, and
// sends the erase that an expose asked for before it validates: the frame timer's
// invalidation paints once without an erase, an expose (erase and frame) marks the
// view lost, so that the next frame copies everything.
TEST_F(SaverWindowTest, APaintValidatesTheWindowAndErasesAnExposeFirst)
{
    // Shown for real, because a hidden window collects no update region and UpdateWindow would
    // then send nothing.
    SetWindowPos(Saver.Window, nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Paints what showing the window exposed, so that the first case starts with nothing pending.
    UpdateWindow(Saver.Window);
    // The timer's row is repeated after the expose to show that the erase request does not linger
    // into later frames.
    const struct {
        const char* name;
        UINT flags;
        bool lost;
    } cases[] = {
        {"the frame timer's invalidation", RDW_INVALIDATE, false},
        {"an expose", RDW_INVALIDATE | RDW_ERASE | RDW_FRAME, true},
        {"the frame timer's again", RDW_INVALIDATE, false},
    };
    for (const auto& c : cases) {
        Frame.ViewLost = false;
        // Without RDW_ERASENOW or RDW_UPDATENOW this only marks the region. The erase and the
        // paint are both still to come when UpdateWindow runs, which is why ViewLost is cleared
        // before and read after.
        RedrawWindow(Saver.Window, nullptr, nullptr, c.flags);
        const int32_t frames = Frame.FrameCount;
        UpdateWindow(Saver.Window);
        EXPECT_EQ(Frame.FrameCount, frames + 1) << c.name;
        EXPECT_EQ(Frame.ViewLost, c.lost) << c.name;
        // No update region may remain, or Windows would go on producing WM_PAINT for the window.
        EXPECT_FALSE(GetUpdateRect(Saver.Window, nullptr, FALSE)) << c.name << ": left to paint again";
    }
}

TEST_F(SaverWindowTest, ASecondCloseDoesNothing)
{
    // Makes a back buffer first, so that the close has objects to free.
    SetWindowPos(Saver.Window, nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER);
    CloseSaver();
    EXPECT_EQ(Saver.Close, CloseState::Closed);
    EXPECT_TRUE(ExitRequested);
    EXPECT_FALSE(Saver.PaintEnabled);
    EXPECT_EQ(Saver.BackDC, nullptr);
    EXPECT_EQ(Saver.BackBitmap, nullptr);
    EXPECT_EQ(Saver.WindowDC, nullptr);

    // What the frame timer posts once it sees ExitRequested, and a close request
    // that comes in before the quit message is fetched.
    SendMessageA(Saver.Window, WM_DESTROY, 0, 0);
    SendMessageA(Saver.Window, WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(Saver.Window, WM_PAINT, 0, 0);
    EXPECT_EQ(Frame.FrameCount, 0) << "painted with freed objects";

    // Late size and focus messages must not bring the back buffer or painting back:
    // nothing would free them again.
    SetWindowPos(Saver.Window, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(Saver.Window, WM_SETFOCUS, 0, 0);
    SendMessageA(Saver.Window, WM_PAINT, 0, 0);
    EXPECT_EQ(Saver.BackDC, nullptr);
    EXPECT_EQ(Saver.WindowDC, nullptr);
    EXPECT_FALSE(Saver.PaintEnabled);
    EXPECT_EQ(Frame.FrameCount, 0);
    // CloseSaver, the WM_DESTROY and the SC_CLOSE together leave a single quit message.
    EXPECT_EQ(DrainQuit(), 1);
    EXPECT_TRUE(IsWindow(Saver.Window));
}

TEST_F(SaverWindowTest, EveryFormOfTheSystemCloseRunsTheCloseOnceAndKeepsTheWindow)
{
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so 0xF060, 0xF061 and
    // 0xF06F are all SC_CLOSE and have to be compared with those bits masked off.
    for (WPARAM command : {WPARAM(SC_CLOSE), WPARAM(SC_CLOSE | 1), WPARAM(SC_CLOSE | 0xF)}) {
        // Puts the close sequence back to its start, so that one window can serve all the rounds.
        Saver.Close = CloseState::Running;
        ExitRequested = false;
        SendMessageA(Saver.Window, WM_SYSCOMMAND, command, 0);
        EXPECT_EQ(Saver.Close, CloseState::Closed) << std::hex << command;
        EXPECT_EQ(DrainQuit(), 1) << std::hex << command;
        EXPECT_TRUE(IsWindow(Saver.Window)) << "the default handling destroyed it";
    }
}

TEST_F(SaverWindowTest, InputOfTheFullScreenMode)
{
    // The wheel's delta sits in the high word of wParam, here one notch of 120. Key releases, Alt,
    // characters and the middle button leave the saver running.
    const struct {
        UINT message;
        WPARAM wParam;
        bool closes;
    } inputs[] = {
        {WM_KEYDOWN, 'A', true},         {WM_LBUTTONDOWN, 0, true},   {WM_RBUTTONDOWN, 0, true},
        {WM_MOUSEWHEEL, 120 << 16, true}, {WM_MBUTTONDOWN, 0, false}, {WM_KEYUP, 'A', false},
        {WM_SYSKEYDOWN, VK_MENU, false}, {WM_CHAR, 'a', false},
    };
    for (const auto& in : inputs) {
        Saver.Close = CloseState::Running;
        SendMessageA(Saver.Window, in.message, in.wParam, 0);
        EXPECT_EQ(Saver.Close == CloseState::Closed, in.closes) << std::hex << in.message;
        DrainQuit();
    }
}

TEST_F(SaverWindowTest, PreviewIgnoresInputButNotTheSystemClose)
{
    Shared.PreviewMode = true;
    Shared.MouseSens = 1;
    for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEWHEEL})
        SendMessageA(Saver.Window, message, 0, 0);
    // Ten moves with MouseSens on are twice what closes the full-screen saver, so only the preview
    // mode can be what keeps it running.
    for (int i = 0; i < 10; ++i)
        SendMessageA(Saver.Window, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Saver.Close, CloseState::Running);
    EXPECT_EQ(Shared.MouseMoveCount, 0);
    SendMessageA(Saver.Window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Saver.Close, CloseState::Closed);
}

TEST_F(SaverWindowTest, MouseMovesCountOnlyWithMouseSens)
{
    Shared.MouseSens = 0;
    for (int i = 0; i < 50; ++i)
        SendMessageA(Saver.Window, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Saver.Close, CloseState::Running);
    EXPECT_EQ(Shared.MouseMoveCount, 0);

    Shared.MouseSens = 1;
    // Each move carries the same position, so it is the messages that are counted, not the
    // distance. Four leave the saver running and the fifth closes it.
    for (int i = 0; i < 4; ++i)
        SendMessageA(Saver.Window, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Saver.Close, CloseState::Running);
    SendMessageA(Saver.Window, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Saver.Close, CloseState::Closed);
    EXPECT_EQ(Shared.MouseMoveCount, 5);
}

// ---- The close inside the password prompt --------------------------------------

const char DesktopKey[] = "Control Panel\\Desktop";
// The value that the base SetUp deletes and PromptTest sets to 1; with it set, a close asks the
// password module.
const char SwitchName[] = "ScreenSaveUsePassword";

// The window procedure under the saver's own, and the message the test module sends
// the owner from inside its prompt.
WNDPROC SaverProc = nullptr;
// Registered message numbers are handed out at run time, so this stays 0 until PromptTest::SetUp
// fills it in.
UINT PromptMessage = 0;

// Destroys the window from inside the prompt, as something else on the desktop
// could; the prompt then returns into a close that its destruction has finished.
LRESULT CALLBACK DestroyedInPrompt(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PromptMessage) {
        // WM_DESTROY arrives here again, nested inside the prompt, and is passed on to the saver's
        // own procedure, which finishes the close before the prompt has returned.
        DestroyWindow(window);
        return 0;
    }
    // What SetWindowLongPtr returned may be a handle instead of a plain address, so it has to be
    // called through CallWindowProc.
    return CallWindowProcA(SaverProc, window, message, wParam, lParam);
}

class PromptTest : public SaverWindowTest {
protected:
    void SetUp() override
    {
        // Saved before the base SetUp, which deletes the switch value; saved later, the user's own
        // setting would be lost.
        savedSwitch = SaveKeyState(HKEY_CURRENT_USER, DesktopKey);
        savedModule = SaveKeyState(HKEY_CURRENT_USER, "Software\\ZentrixTest");
        SaverWindowTest::SetUp();
        ASSERT_TRUE(WriteDwordValue(HKEY_CURRENT_USER, DesktopKey, SwitchName, 1));
        PromptMessage = RegisterWindowMessageA(ZX_PASSWORD_PROMPT_MESSAGE);
    }
    void TearDown() override
    {
        // The saver window goes first, so that the registry is put back only when no saver window
        // is left to read it.
        SaverWindowTest::TearDown();
        RestoreKeyState(savedModule);
        RestoreKeyState(savedSwitch);
    }
    // `savedSwitch` holds the whole desktop key with its subkeys, not just the one value, and
    // restoring it rebuilds all of that.
    KeyState savedSwitch, savedModule;
};

TEST_F(PromptTest, AWindowDestroyedDuringThePromptStaysClosed)
{
    // A refusal would normally let the saver run on, and an acceptance would normally start the
    // close. After the window is gone neither may happen: the state stays Closed and nothing is
    // closed twice.
    for (bool accept : {false, true}) {
        if (!IsWindow(Saver.Window)) {  // the last round's went
            ResetHost();
            Saver.Window = CreateWindowExA(0, SaverClassName, SaverTitle, WS_POPUP, 0, 0, 0, 0,
                                          nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(Saver.Window, nullptr);
        }
        SetWindowPos(Saver.Window, nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER);
        // Done in each round, because a newly created window starts with the procedure of its
        // class again.
        SaverProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            Saver.Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DestroyedInPrompt)));
        SetPasswordAnswer(accept);
        ClearPasswordRecord();

        // Returns only after the whole chain: the key starts the close, the close calls the
        // prompt, the prompt sends PromptMessage to its owner, DestroyedInPrompt destroys the
        // window, and the prompt then gives its answer to a close already finished.
        SendMessageA(Saver.Window, WM_KEYDOWN, 'A', 0);
        EXPECT_EQ(ReadPasswordRecord().calls, 1u) << accept;
        EXPECT_FALSE(IsWindow(Saver.Window)) << accept;
        EXPECT_EQ(Saver.Close, CloseState::Closed) << accept;
        EXPECT_TRUE(ExitRequested) << accept;
        EXPECT_FALSE(Saver.PaintEnabled) << accept << ": painting on freed objects";
        EXPECT_EQ(Saver.BackDC, nullptr) << accept;
        EXPECT_EQ(DrainQuit(), 1) << accept;
    }
}

// ---- Monitor covers ------------------------------------------------------------------

// The layout that the fake seam reports.
MonitorLayout FakeLayout = {};
// Reads the global at each call, so a test changes the monitors by assigning FakeLayout while
// Covers.List stays the same.
MonitorLayout ListFakeMonitors()
{
    return FakeLayout;
}

// `primary` is an index into the monitors in the order given. It is not checked, nor is the number
// of monitors against the size of the array, so callers keep both in range.
MonitorLayout Layout(int primary, std::initializer_list<RECT> monitors)
{
    MonitorLayout layout = {};
    layout.primary = primary;
    for (const RECT& r : monitors)
        layout.monitors[layout.count++] = r;
    return layout;
}

// Virtual-desktop coordinates with the primary's corner at 0,0, so monitors to the left or above
// are negative. Left is 1024 x 768 with its bottom on the primary's: -168 + 768 = 600.
const RECT Primary = {0, 0, 800, 600};
const RECT Right = {800, 0, 1440, 480};
const RECT Left = {-1024, -168, 0, 600};
const RECT Above = {0, -720, 1280, 0};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class CoversTest : public SaverWindowTest {
protected:
    void SetUp() override
    {
        SaverWindowTest::SetUp();
        // Set after the base SetUp and dropped again by its TearDown, which replaces the whole of
        // Covers.
        Covers.List = ListFakeMonitors;
        SetWindowPos(Saver.Window, HWND_TOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW);
    }
    // The covers match the layout's other monitors, in its order, and are black,
    // topmost windows that never take the activation.
    void ExpectCovers(const MonitorLayout& layout, const char* name)
    {
        // Asserted because the loop indexes Covers.Windows by this count. The assertion leaves
        // only this helper; the calling test goes on.
        ASSERT_EQ(Covers.Count, layout.count - 1) << name;
        // `i` walks the monitors and `c` the covers, which fall behind by one after the primary.
        // For {Right, Primary} with primary 1, monitor 0 is cover 0 and monitor 1 is skipped.
        for (int i = 0, c = 0; i < layout.count; ++i) {
            if (i == layout.primary)
                continue;
            HWND cover = Covers.Windows[c++];
            RECT r;
            GetWindowRect(cover, &r);
            EXPECT_TRUE(SameRect(r, layout.monitors[i])) << name << " monitor " << i;
            EXPECT_EQ(ClassOfWindow(cover), "ZentrixCover") << name;
            EXPECT_TRUE(IsWindowVisible(cover)) << name;
            const LONG exStyle = GetWindowLongA(cover, GWL_EXSTYLE);
            EXPECT_TRUE(exStyle & WS_EX_TOPMOST) << name;
            EXPECT_TRUE(exStyle & WS_EX_NOACTIVATE) << name;
            // MA_NOACTIVATE refuses the activation but still lets the click through; the reply
            // that also eats the click would keep it from closing the saver.
            EXPECT_EQ(SendMessageA(cover, WM_MOUSEACTIVATE,
                                   reinterpret_cast<WPARAM>(cover), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
                      MA_NOACTIVATE)
                << name;
            EXPECT_NE(GetActiveWindow(), cover) << name;
        }
    }
    static std::string ClassOfWindow(HWND window)
    {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        return name;
    }
};

TEST_F(CoversTest, EveryMonitorButThePrimaryIsCovered)
{
    const struct {
        const char* name;
        MonitorLayout layout;
    } layouts[] = {
        {"one", Layout(0, {Primary})},
        {"two", Layout(0, {Primary, Right})},
        {"primary second", Layout(1, {Right, Primary})},
        {"three, left and above", Layout(0, {Primary, Left, Above})},
        {"three, primary last", Layout(2, {Above, Left, Primary})},
    };
    for (const auto& l : layouts) {
        FakeLayout = l.layout;
        CoverOtherMonitors();
        ExpectCovers(l.layout, l.name);
        RemoveCovers();
        EXPECT_EQ(Covers.Count, 0);
    }
}

TEST_F(CoversTest, ThePreviewMakesNone)
{
    Shared.PreviewMode = true;
    FakeLayout = Layout(0, {Primary, Left, Above});
    CoverOtherMonitors();
    EXPECT_EQ(Covers.Count, 0);
    // A display change is another path that makes covers, and it must respect the preview mode as
    // well.
    SendMessageA(Saver.Window, WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
    EXPECT_EQ(Covers.Count, 0);
}

TEST_F(CoversTest, InputOnACoverCountsAsOnTheSaverWindowAndTheCloseTakesThemAway)
{
    const struct {
        UINT message;
        WPARAM wParam;
        bool closes;
    } inputs[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, true}, {WM_RBUTTONDOWN, MK_RBUTTON, true},
        {WM_MOUSEWHEEL, 120 << 16, true},   {WM_KEYDOWN, 'A', true},
        {WM_MBUTTONDOWN, MK_MBUTTON, false}, {WM_KEYUP, 'A', false},
    };
    FakeLayout = Layout(0, {Primary, Left, Above});
    for (const auto& in : inputs) {
        Saver.Close = CloseState::Running;
        // A row that does not close leaves its covers up, so each round removes them and starts
        // with a fresh pair.
        RemoveCovers();
        CoverOtherMonitors();
        ASSERT_EQ(Covers.Count, 2);
        // The handle is kept here because a close empties the list, and the window has to be
        // checked after that.
        HWND cover = Covers.Windows[1];
        SendMessageA(cover, in.message, in.wParam, 0);
        EXPECT_EQ(Saver.Close == CloseState::Closed, in.closes) << std::hex << in.message;
        EXPECT_EQ(Covers.Count, in.closes ? 0 : 2) << std::hex << in.message;
        EXPECT_EQ(IsWindow(cover) != FALSE, !in.closes) << std::hex << in.message;
        DrainQuit();
    }

    // Moves on covers and on the saver window go toward the same count of five.
    Saver.Close = CloseState::Running;
    Shared.MouseMoveCount = 0;
    Shared.MouseSens = 1;
    CoverOtherMonitors();
    // Cover 0, cover 1, the saver window and cover 0 again make four; the fifth move, on cover 1,
    // closes.
    SendMessageA(Covers.Windows[0], WM_MOUSEMOVE, 0, 0);
    SendMessageA(Covers.Windows[1], WM_MOUSEMOVE, 0, 0);
    SendMessageA(Saver.Window, WM_MOUSEMOVE, 0, 0);
    SendMessageA(Covers.Windows[0], WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Saver.Close, CloseState::Running);
    SendMessageA(Covers.Windows[1], WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Saver.Close, CloseState::Closed);
    EXPECT_EQ(Covers.Count, 0);
}

// A quit from elsewhere, or a failed fetch, ends the loop without the close: the
// loop finishes it.
TEST_F(CoversTest, ALoopEndedWithoutTheCloseFinishesIt)
{
    FakeLayout = Layout(0, {Primary, Left});
    CoverOtherMonitors();
    const HWND cover = Covers.Windows[0];
    SetWindowPos(Saver.Window, nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER);
    // Posted before the loop starts, so the loop finds the quit waiting and returns without any
    // close having been asked for.
    PostQuitMessage(0);
    RunMessageLoop();
    EXPECT_EQ(Saver.Close, CloseState::Closed);
    EXPECT_TRUE(ExitRequested);
    EXPECT_EQ(Covers.Count, 0);
    EXPECT_FALSE(IsWindow(cover));
    EXPECT_EQ(Saver.BackDC, nullptr);
    EXPECT_FALSE(Saver.PaintEnabled);
}

TEST_F(CoversTest, ALayoutChangeCoversTheNewLayoutAndResizesTheSaverWindow)
{
    FakeLayout = Layout(0, {Primary, Right});
    CoverOtherMonitors();
    const HWND oldCover = Covers.Windows[0];

    const RECT LargerPrimary = {0, 0, 1024, 768};
    // The primary moves from index 0 to index 1 and grows, with one monitor before it in the list
    // and one after, so an old index or an old size would show.
    FakeLayout = Layout(1, {Left, LargerPrimary, {1024, 0, 1664, 480}});
    SendMessageA(Saver.Window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    ExpectCovers(FakeLayout, "after the change");
    EXPECT_FALSE(IsWindow(oldCover));
    RECT r;
    // The saver window has to follow the primary's new rectangle, and its size message in turn
    // renews the client size checked below.
    GetWindowRect(Saver.Window, &r);
    EXPECT_TRUE(SameRect(r, LargerPrimary));
    EXPECT_EQ(Saver.ClientRect.right, 1024) << "the back buffer keeps the old size";
    EXPECT_EQ(Saver.ClientRect.bottom, 768);

    // A monitor taken away.
    FakeLayout = Layout(0, {Primary});
    SendMessageA(Saver.Window, WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
    EXPECT_EQ(Covers.Count, 0);
    EXPECT_EQ(Saver.ClientRect.right, 800);
}

TEST_F(PromptTest, ARefusedCloseFromACoverLeavesTheCoversUp)
{
    // PromptTest does not build on CoversTest, so it installs the fake monitors itself; the base
    // TearDown removes them.
    Covers.List = ListFakeMonitors;
    FakeLayout = Layout(0, {Primary, Left});
    CoverOtherMonitors();
    ASSERT_EQ(Covers.Count, 1);
    SetPasswordAnswer(false);
    ClearPasswordRecord();
    SendMessageA(Covers.Windows[0], WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(ReadPasswordRecord().calls, 1u);
    // After a refusal the state is back at Running, which is what lets the second click ask again.
    EXPECT_EQ(Saver.Close, CloseState::Running);
    ASSERT_EQ(Covers.Count, 1);
    EXPECT_TRUE(IsWindowVisible(Covers.Windows[0]));

    SetPasswordAnswer(true);
    SendMessageA(Covers.Windows[0], WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(Saver.Close, CloseState::Closed);
    EXPECT_EQ(Covers.Count, 0);
}

// A close sent to a cover (as another program may send it) is a close of the saver:
// it asks once, and refused it leaves the cover up.
TEST_F(PromptTest, ACloseSentToACoverIsACloseOfTheSaver)
{
    const struct {
        UINT message;
        WPARAM wParam;
    } closes[] = {{WM_CLOSE, 0}, {WM_SYSCOMMAND, SC_CLOSE}, {WM_SYSCOMMAND, SC_CLOSE | 3}};
    Covers.List = ListFakeMonitors;
    FakeLayout = Layout(0, {Primary, Left});
    for (const auto& close : closes) {
        Saver.Close = CloseState::Running;
        RemoveCovers();
        CoverOtherMonitors();
        ASSERT_EQ(Covers.Count, 1);
        const HWND cover = Covers.Windows[0];
        // Refused first, then accepted, on the same cover: this works only because a refusal
        // leaves it standing.
        for (bool accept : {false, true}) {
            SetPasswordAnswer(accept);
            ClearPasswordRecord();
            SendMessageA(cover, close.message, close.wParam, 0);
            const char* name = close.message == WM_CLOSE ? "WM_CLOSE" : "SC_CLOSE";
            // One prompt per close: the cover hands the close to the saver and does not ask for
            // itself as well.
            EXPECT_EQ(ReadPasswordRecord().calls, 1u) << name << std::hex << close.wParam;
            EXPECT_EQ(Saver.Close, accept ? CloseState::Closed : CloseState::Running) << name;
            EXPECT_EQ(IsWindow(cover) != FALSE, !accept) << name << " " << accept;
            EXPECT_EQ(Covers.Count, accept ? 0 : 1) << name << " " << accept;
        }
        DrainQuit();
    }
}

// ---- Overlay text ---------------------------------------------------------------------

TEST_F(SaverWindowTest, FpsTextIsTheAverageRateWithItsSuffixOrNothingAtFirst)
{
    wchar_t text[FpsTextSize + 3];
    char utf8[OverlayTextSize];
    // 150 frames in 100 s: 1.5, shown as 1 even if the clock ticks on meanwhile.
    Frame.FrameCount = 150;
    // 150 frames stay at a rate of 1 or more until 150 s have passed, so the test has about 50 s
    // to spare before the text could change.
    Frame.FpsStartTick = GetTickCount() - 100000;
    FpsText(utf8);
    int length = WideOverlayText(utf8, text);
    EXPECT_EQ(std::wstring(text, length), L"1 \u043a\u0430\u0434\u0440/\u0441  ");

    // In the millisecond of creation there is no rate to show: the two blanks alone.
    DWORD start;
    // Repeats until the tick is the same before and after, which proves that the elapsed time was
    // 0 when the text was made. FrameCount is still 150, so the missing rate comes from the time
    // and not from a lack of frames.
    do {
        start = GetTickCount();
        Frame.FpsStartTick = start;
        FpsText(utf8);
        length = WideOverlayText(utf8, text);
    } while (GetTickCount() != start);
    EXPECT_EQ(std::wstring(text, length), L"  ");
}

}  // namespace
