// The saver's own paint path in a real window, read back from the screen after
// every frame: what the window shows must be exactly the software run's
// frame for the same ticks, although the painter copies only what each frame
// changed. The window's procedure is the saver's, behind a recorder that notes
// every size, paint and start with its tick; the test clock moves only when the
// test says. The reference frames are then rendered by replaying those events
// through the software run onto black, with the overlay's text drawn by GDI as the
// saver does: nothing of an earlier frame's text or squares may stay on the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/frame.h"
#include "render/overlay.h"
#include "host/win32/host.h"
#include "tests/win32/unit/password_module.h"
#include "types/random.h"
#include "render/render.h"
#include "host/win32/saver.h"
#include "tests/win32/e2e/saver_process.h"
#include "render/run.h"

namespace {

const char RecorderClass[] = "ZentrixPaintPathTest";
const char CoverClass[] = "ZentrixPaintPathCover";
const POINT WindowOrigin = {100, 80};

struct Event {
    enum Kind { Create, Size, Paint } kind;
    uint32_t tick;
    int32_t width, height;  // Size
    int capture;            // Paint: the index of the screen read after it, or -1
};

std::vector<Event> Events;
std::vector<Picture> Captures;
UINT PromptMessage = 0;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A plain white window over part of the saver's, as another program's would be.
const RECT CoverRect = {WindowOrigin.x + 20, WindowOrigin.y + 15, WindowOrigin.x + 140, WindowOrigin.y + 85};

// Handles messages until the screen shows the cover (all white) or, once it has
// gone, the window below painted again in its place.
void PumpUntilCover(bool shown)
{
    const DWORD start = GetTickCount();
    do {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
        const Picture p = CaptureScreen(CoverRect);
        const bool white = std::all_of(p.pixels.begin(), p.pixels.end(), [](uint32_t v) { return v == 0xFFFFFFu; });
        if (white == shown)
            break;
    } while (GetTickCount() - start < EventLimit);
    Pump();
}

HWND ShowCover(bool activate)
{
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | (activate ? 0 : WS_EX_NOACTIVATE), CoverClass, "cover",
                                 WS_POPUP, CoverRect.left, CoverRect.top, CoverRect.right - CoverRect.left,
                                 CoverRect.bottom - CoverRect.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    ShowWindow(cover, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    UpdateWindow(cover);
    PumpUntilCover(true);
    return cover;
}

void RemoveCover(HWND cover)
{
    DestroyWindow(cover);
    PumpUntilCover(false);
}

// The saver's window procedure, with each event it handles noted down.
LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PromptMessage && PromptMessage != 0) {
        // The test password module is asking: a prompt window comes up over the
        // saver and takes the focus, then goes.
        RemoveCover(ShowCover(true));
        return 0;
    }
    const int frames = Frame.FrameCount;
    const LRESULT result = SaverWindowProc(window, message, wParam, lParam);
    if (message == WM_CREATE)
        Events.push_back(Event{Event::Create, SoftRun.Tick, 0, 0, -1});
    if (message == WM_SIZE && Saver.Close != CloseState::Closed)
        Events.push_back(Event{Event::Size, SoftRun.Tick, Saver.ClientRect.right, Saver.ClientRect.bottom, -1});
    if (message == WM_PAINT && Frame.FrameCount != frames)
        Events.push_back(Event{Event::Paint, SoftRun.Tick, 0, 0, -1});
    return result;
}

// The window's client area as the screen shows it, once Wine has put the window's
// contents on the screen: it does so when the program waits for messages, and a
// wait that returns at once is enough for the read that follows to see it.
Picture ReadWindow(HWND window)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    Pump();
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return CaptureScreen(RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

// The overlay as the painter draws it: its text through GDI at the overlay's corner, white on
// black in a memory device context's default font, over the run's buffer.
Rect OverlayBox = {0, 0, 0, 0};

Rect DrawOverlay(const PixelBuffer&, const char* utf8)
{
    wchar_t text[FpsTextSize + 3];
    const int length = WideOverlayText(utf8, text);
    MemoryBitmap m = MakeMemoryBitmap(SoftRun.Width, SoftRun.Height);
    std::memcpy(m.bits, SoftRun.Pixels.data(), SoftRun.Pixels.size() * sizeof(uint32_t));
    SetTextColor(m.dc, RGB(255, 255, 255));
    SetBkColor(m.dc, RGB(0, 0, 0));
    TextOutW(m.dc, OverlayLeft, OverlayTop, text, length);
    SIZE extent = {};
    GetTextExtentPoint32W(m.dc, text, length, &extent);
    GdiFlush();
    std::memcpy(SoftRun.Pixels.data(), m.bits, SoftRun.Pixels.size() * sizeof(uint32_t));
    EndMemoryBitmap(m);
    OverlayBox = Rect{OverlayLeft, OverlayTop, OverlayLeft + extent.cx, OverlayTop + extent.cy};
    return OverlayBox;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct Case {
    const char* name;
    int32_t width, height;
    bool overlay;
    int frames;
    int resizeAt;  // the frame before which the window gets the second size, or 0
    int32_t width2, height2;
    int exposeAt;  // the frame before which a window comes over it for a while, or 0
    int promptAt;  // the frame before which a key asks for a password, refused, or 0
    int fallAt;    // 0, or every step the timer's period but this frame's, a stall
                   // that takes the overlay's 100 down to 99: its text gets shorter
};

const Case Cases[] = {
    {"OverlayOff", 240, 180, false, 120, 0, 0, 0, 0, 0, 0},
    {"OverlayOnCloudCrossingIt", 160, 120, true, 300, 0, 0, 0, 0, 0, 0},
    {"OverlayFallsFrom100To99", 100, 75, true, 200, 0, 0, 0, 0, 0, 120},
    {"ResizeInTheMiddle", 240, 180, true, 120, 60, 200, 150, 0, 0, 0},
    {"ExposeByAWindowOverIt", 240, 180, true, 100, 0, 0, 0, 40, 0, 0},
    {"RefusedPasswordPrompt", 240, 180, true, 100, 0, 0, 0, 0, 40, 0},
};

// Frame steps: mostly the timer's period, sometimes longer, so that the overlay's
// figure changes now and then.
uint32_t StepOf(const Case& c, int frame)
{
    static const uint32_t Steps[] = {10, 10, 16, 10, 33, 10, 11};
    if (c.fallAt != 0)
        return frame == c.fallAt ? 3 * FramePeriodMs : FramePeriodMs;
    return Steps[frame % 7];
}

// The replay's overlay: what the frame must show, whatever earlier frames left,
// is the current text on black with this frame's squares over it.
bool ReplayOverlay = false;

Rect OntoBlack(const PixelBuffer& buffer, const char* text)
{
    std::fill(SoftRun.Pixels.begin(), SoftRun.Pixels.end(), 0u);
    return ReplayOverlay ? DrawOverlay(buffer, text) : Rect{0, 0, 0, 0};
}

class PaintPath : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc = {};
        wc.style = CS_VREDRAW | CS_HREDRAW;
        wc.lpfnWndProc = RecorderProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        wc.lpszClassName = RecorderClass;
        RegisterClassA(&wc);
        WNDCLASSA cover = {};
        cover.lpfnWndProc = DefWindowProcA;
        cover.hInstance = GetModuleHandleA(nullptr);
        cover.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        cover.lpszClassName = CoverClass;
        RegisterClassA(&cover);
    }
    void SetUp() override
    {
        Events.clear();
        Captures.clear();
        PromptMessage = 0;
        ResetHost();
        OpenRun(RunSetup{});
        SetUsePassword(false);
        ClearPasswordModule();
    }
    void TearDown() override
    {
        if (window != nullptr)
            DestroyWindow(window);
        Pump();
        SetUsePassword(false);
        ClearPasswordModule();
        Shared.PreviewMode = false;
        Shared.ShowFPS = 0;
    }
    // The settings and the generator as the saver's start leaves them.
    static RunSetup SetupOf(const Case& c)
    {
        RunSetup setup;
        setup.seed = 12345;
        setup.width = c.width;
        setup.height = c.height;
        setup.settings.ShowFPS = c.overlay ? 1 : 0;
        setup.settings.MouseSens = 0;  // the pointer that Wine moves over a new window
        return setup;
    }
    HWND window = nullptr;
};

TEST_P(PaintPath, TheScreenShowsTheSoftwareRunFrameForFrame)
{
    const Case& c = GetParam();
    OpenRun(SetupOf(c));
    SoftRun.Tick = 5000;
    // The saver's window starts the core as the run would: its seed, its clock.
    Saver.Start.seed = SetupOf(c).seed;
    Saver.Start.tickCount = RunTickCount;
    window = CreateWindowExA(0, RecorderClass, "Zentrix paint path", WS_POPUP, WindowOrigin.x,
                             WindowOrigin.y, c.width, c.height, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    Saver.Window = window;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    Pump();

    for (int frame = 1; frame <= c.frames; ++frame) {
        if (frame == c.resizeAt)
            SetWindowPos(window, nullptr, 0, 0, c.width2, c.height2, SWP_NOMOVE | SWP_NOZORDER);
        HWND cover = nullptr;
        if (frame == c.exposeAt)
            cover = ShowCover(false);
        if (frame == c.promptAt) {
            SetUsePassword(true);
            SetPasswordAnswer(false);
            PromptMessage = RegisterWindowMessageA(ZX_PASSWORD_PROMPT_MESSAGE);
            SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
            ASSERT_EQ(Saver.Close, CloseState::Running) << "the refusal let the close through";
            ASSERT_EQ(PasswordCalls(), 1u) << "no prompt";
            // The system gives the focus back to the window below the prompt.
            SetForegroundWindow(window);
            SetFocus(window);
            Pump();
        }
        // Frames under the cover are painted but not read: the cover is on top.
        const int covered = cover != nullptr ? 3 : 0;
        for (int k = 0; k <= covered; ++k) {
            SoftRun.Tick += StepOf(c, frame + k);
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
            if (k == covered && cover == nullptr) {
                ASSERT_EQ(Events.back().kind, Event::Paint) << "frame " << frame << " not painted";
                Events.back().capture = static_cast<int>(Captures.size());
                Captures.push_back(ReadWindow(window));
            }
        }
        if (cover != nullptr)
            RemoveCover(cover);  // the system's paint that it asks for comes meanwhile
    }
    DestroyWindow(window);
    window = nullptr;
    ASSERT_EQ(static_cast<int>(Captures.size()), c.frames - (c.exposeAt != 0 ? 1 : 0));

    // The replay through the software run.
    OpenRun(SetupOf(c));
    ReplayOverlay = c.overlay;
    SoftRun.Overlay = OntoBlack;
    int compared = 0, crossings = 0, falls = 0;
    Rect lastBox = {0, 0, 0, 0};
    for (const Event& e : Events) {
        SoftRun.Tick = e.tick;
        if (e.kind == Event::Create) {
            StartAnimation();
        } else if (e.kind == Event::Size) {
            ResizeRun(e.width, e.height);
        } else {
            OverlayBox = Rect{0, 0, 0, 0};
            PaintRun();
            crossings += Overlap(OverlayBox, Drawing.DirtyRect);
            falls += c.overlay && OverlayBox.right < lastBox.right;
            lastBox = OverlayBox;
            if (e.capture < 0)
                continue;
            const Picture& shown = Captures[e.capture];
            ASSERT_EQ(shown.width, SoftRun.Width);
            ASSERT_EQ(shown.height, SoftRun.Height);
            int differing = 0, first = -1;
            for (size_t i = 0; i < SoftRun.Pixels.size(); ++i)
                if (shown.pixels[i] != SoftRun.Pixels[i]) {
                    if (first < 0)
                        first = static_cast<int>(i);
                    ++differing;
                }
            ASSERT_EQ(differing, 0) << "screen read " << e.capture << ", first at ("
                                    << first % SoftRun.Width << ", " << first / SoftRun.Width << ")";
            ++compared;
        }
    }
    EXPECT_EQ(compared, static_cast<int>(Captures.size()));
    if (c.overlay && c.width < 200) {
        EXPECT_GT(crossings, 0) << "the cloud never crossed the overlay";
    }
    if (c.fallAt != 0) {
        EXPECT_GT(falls, 0) << "the overlay's text never got shorter";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintPath, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
