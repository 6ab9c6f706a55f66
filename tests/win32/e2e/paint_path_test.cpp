// The saver's own paint path in a real window, read back from the screen after
// every frame: what the window shows must be exactly the software framebuffer's
// frame for the same ticks, although the painter copies only what each frame
// changed. The window's procedure is the saver's, behind a recorder that notes
// every size, paint and start with its tick; the test clock moves only when the
// test says. The reference frames are then rendered by replaying those events
// through the framebuffer onto black, with the overlay's text drawn by GDI as the
// saver does: nothing of an earlier frame's text or squares may stay on the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/frame.h"
#include "host/win32/host.h"
#include "tests/win32/unit/password_module.h"
#include "types/random.h"
#include "render/render.h"
#include "host/win32/saver.h"
#include "tests/win32/e2e/saver_process.h"
#include "render/softclock.h"
#include "render/softfb.h"

// host/win32/gdi_seam.cpp and render/softfb.cpp with softclock.cpp, renamed
// (seams_renamed.cpp). The window's frames go to the saver's seam, the replay's to
// the framebuffer; both read the test clock.
uint32_t SoftTickCount();
void GdiFillRect(const Rect& r, Colour colour);
void SoftFillRect(const Rect& r, Colour colour);

namespace {
bool Replaying = false;
}

uint32_t PlatformTickCount()
{
    return SoftTickCount();
}

void PlatformFillRect(const Rect& r, Colour colour)
{
    if (Replaying)
        SoftFillRect(r, colour);
    else
        GdiFillRect(r, colour);
}

namespace {

const char RecorderClass[] = "ZentrixPaintPathTest";
const char CoverClass[] = "ZentrixPaintPathCover";
const POINT WindowOrigin = {100, 80};
DWORD WaitMs = 60;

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
HWND ShowCover(bool activate)
{
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | (activate ? 0 : WS_EX_NOACTIVATE), CoverClass,
                                 "cover", WS_POPUP, WindowOrigin.x + 20, WindowOrigin.y + 15, 120,
                                 70, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(cover, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    UpdateWindow(cover);
    Pump();
    Sleep(100);
    Pump();
    return cover;
}

void RemoveCover(HWND cover)
{
    DestroyWindow(cover);
    Pump();
    Sleep(100);
    Pump();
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
    const int frames = FrameCount;
    const LRESULT result = SaverWindowProc(window, message, wParam, lParam);
    if (message == WM_CREATE)
        Events.push_back(Event{Event::Create, SoftTick, 0, 0, -1});
    if (message == WM_SIZE && SaverCloseState != CloseState::Closed)
        Events.push_back(Event{Event::Size, SoftTick, ClientRect.right, ClientRect.bottom, -1});
    if (message == WM_PAINT && FrameCount != frames)
        Events.push_back(Event{Event::Paint, SoftTick, 0, 0, -1});
    return result;
}

// The window's client area as the screen shows it, once Wine has put the window's
// contents on the screen: it does so when the program waits for messages.
Picture ReadWindow(HWND window)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, WaitMs, QS_ALLINPUT);
    Pump();
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return CaptureScreen(RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

// The overlay as the painter draws it: its text through GDI at (10, 10), white on
// black in a memory device context's default font, over the framebuffer.
Rect DrawOverlay()
{
    wchar_t text[FpsTextSize + 2];
    int length = FpsText(text);
    text[length++] = L' ';
    text[length++] = L' ';
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = SoftWidth;
    info.bmiHeader.biHeight = -SoftHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    std::memcpy(bits, SoftPixels.data(), SoftPixels.size() * sizeof(uint32_t));
    SetTextColor(memory, RGB(255, 255, 255));
    SetBkColor(memory, RGB(0, 0, 0));
    TextOutW(memory, 10, 10, text, length);
    SIZE extent = {};
    GetTextExtentPoint32W(memory, text, length, &extent);
    GdiFlush();
    std::memcpy(SoftPixels.data(), bits, SoftPixels.size() * sizeof(uint32_t));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return Rect{10, 10, 10 + extent.cx, 10 + extent.cy};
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
        ResetHostState();
        ResetCore();
        ResetSoftFrame();
        ResetSoftClock();
        ResetSaverWindow();
        Replaying = false;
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
        PreviewMode = false;
        ShowFPS = 0;
    }
    // The settings and the generator as the saver's start leaves them.
    static void Start(const Case& c)
    {
        RandomSeed(12345);
        ShowFPS = c.overlay ? 1 : 0;
        MouseSens = 0;  // the pointer that Wine moves over a new window
    }
    HWND window = nullptr;
};

TEST_P(PaintPath, TheScreenShowsTheFramebufferFrameForFrame)
{
    const Case& c = GetParam();
    Start(c);
    SoftTick = 5000;
    window = CreateWindowExA(0, RecorderClass, "Zentrix paint path", WS_POPUP, WindowOrigin.x,
                             WindowOrigin.y, c.width, c.height, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    SaverWindow = window;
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
            ASSERT_EQ(SaverCloseState, CloseState::Running) << "the refusal let the close through";
            ASSERT_EQ(PasswordCalls(), 1u) << "no prompt";
            // The system gives the focus back to the window below the prompt.
            SetForegroundWindow(window);
            SetFocus(window);
            Pump();
        }
        // Frames under the cover are painted but not read: the cover is on top.
        const int covered = cover != nullptr ? 3 : 0;
        for (int k = 0; k <= covered; ++k) {
            SoftTick += StepOf(c, frame + k);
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

    // The replay through the framebuffer.
    ResetCore();
    ResetSoftFrame();
    Replaying = true;
    Start(c);
    int compared = 0, crossings = 0, falls = 0;
    Rect lastBox = {0, 0, 0, 0};
    for (const Event& e : Events) {
        SoftTick = e.tick;
        if (e.kind == Event::Create) {
            StartAnimation();
        } else if (e.kind == Event::Size) {
            SoftResize(e.width, e.height);
            ResizeView(e.width, e.height);
        } else {
            BeginFrame();
            // What the frame must show, whatever earlier frames left: the current
            // text on black, this frame's squares over it.
            std::fill(SoftPixels.begin(), SoftPixels.end(), 0u);
            Rect box = {0, 0, 0, 0};
            if (c.overlay)
                box = DrawOverlay();
            DrawFrame();
            crossings += Overlap(box, DirtyRect);
            falls += c.overlay && box.right < lastBox.right;
            lastBox = box;
            if (e.capture < 0)
                continue;
            const Picture& shown = Captures[e.capture];
            ASSERT_EQ(shown.width, SoftWidth);
            ASSERT_EQ(shown.height, SoftHeight);
            int differing = 0, first = -1;
            for (size_t i = 0; i < SoftPixels.size(); ++i)
                if (shown.pixels[i] != SoftPixels[i]) {
                    if (first < 0)
                        first = static_cast<int>(i);
                    ++differing;
                }
            ASSERT_EQ(differing, 0) << "screen read " << e.capture << ", first at ("
                                    << first % SoftWidth << ", " << first / SoftWidth << ")";
            ++compared;
        }
    }
    Replaying = false;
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
