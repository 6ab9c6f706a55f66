// zentrix, the XScreenSaver hack: picks its window, runs the core's frames on its
// own clock one period apart, copies what each frame changed, and follows the
// window's size, exposure and (in a window of its own) the input that ends it.
// Owns the display connection and the window. One thread.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include "render/frame.h"
#include "host/common/clock.h"
#include "host/x11/hack.h"
#include "types/state.h"
#include "host/x11/x11.h"

namespace {

constexpr int OwnWidth = 800, OwnHeight = 600;
constexpr char Title[] = "Zentrix";

HackOptions Options;
Display* TheDisplay = nullptr;
Window TheWindow = 0;
bool OwnWindow = false;
Atom DeleteWindowAtom = 0;
ImageTarget Target = {};
FrameBudget Budget;  // -frames
// Gathered while the queue is read, acted on once it is empty: a drag of the
// window's edge sends many sizes, of which only the last one counts.
int WantedWidth = 0, WantedHeight = 0;
bool Exposed = false;

[[noreturn]] void Fail()
{
    std::exit(1);
}

// Any X error but the trapped shared-memory attach: the window is gone or was never
// there. One line, then out.
int OnXError(Display* display, XErrorEvent* error)
{
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "zentrix: X error on window 0x%lx: %s (request %d)\n", TheWindow, text,
                 error->request_code);
    Fail();
}

int OnConnectionLost(Display*)
{
    std::fprintf(stderr, "zentrix: the connection to the X display was lost\n");
    Fail();
}

// X resource ids, windows among them, have the top three of their 32 bits clear.
constexpr unsigned long MaxResourceId = 0x1FFFFFFFul;

// Whether id can name a window at all; else says so, naming where it came from.
bool FitsResourceId(unsigned long id, const char* from, const char* text)
{
    if (id <= MaxResourceId)
        return true;
    std::fprintf(stderr, "zentrix: %s '%s' is not an X window id (those fit in 29 bits)\n", from, text);
    return false;
}

// A number as every option reads one (decimal, or hexadecimal after 0x), and not 0.
unsigned long ParseWindowId(const char* text, bool& ok)
{
    uint64_t id = 0;
    ok = ParseNumber(text, ~0ul, id) && id != 0;
    return static_cast<unsigned long>(id);
}

// The checking requests answer their errors through their status instead.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The attributes of the window to draw into, or a line that says what is wrong with
// it and exit 1: an id that names no window (a pixmap, say, or nothing at all), or
// a window without pixels of its own (InputOnly), which would otherwise end in an
// X error on some later request.
void ReadGivenWindow(XWindowAttributes& attributes)
{
    XSync(TheDisplay, False);
    const XErrorHandler fatal = XSetErrorHandler(IgnoreError);
    const bool isWindow = XGetWindowAttributes(TheDisplay, TheWindow, &attributes) != 0;
    bool isDrawable = isWindow;
    if (!isWindow) {
        // Of the drawables, only a pixmap is not a window.
        Window root;
        int x, y;
        unsigned w, h, border, depth;
        isDrawable = XGetGeometry(TheDisplay, TheWindow, &root, &x, &y, &w, &h, &border, &depth) != 0;
    }
    XSetErrorHandler(fatal);
    if (!isWindow && isDrawable)
        std::fprintf(stderr, "zentrix: 0x%lx is a pixmap, not a window\n", TheWindow);
    else if (!isWindow)
        std::fprintf(stderr, "zentrix: there is no window 0x%lx on this display\n", TheWindow);
    else if (attributes.c_class == InputOnly)
        std::fprintf(stderr, "zentrix: the window 0x%lx is InputOnly: it cannot be drawn into\n", TheWindow);
    else
        return;
    Fail();
}

void MakeOwnWindow()
{
    const int screen = DefaultScreen(TheDisplay);
    XSetWindowAttributes a = {};
    a.background_pixel = BlackPixel(TheDisplay, screen);
    a.event_mask = StructureNotifyMask | ExposureMask | KeyPressMask | ButtonPressMask | PointerMotionMask;
    TheWindow = XCreateWindow(TheDisplay, RootWindow(TheDisplay, screen), 0, 0, OwnWidth, OwnHeight, 0,
                              CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
    XStoreName(TheDisplay, TheWindow, Title);
    const Atom utf8 = XInternAtom(TheDisplay, "UTF8_STRING", False);
    XChangeProperty(TheDisplay, TheWindow, XInternAtom(TheDisplay, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(Title), sizeof Title - 1);
    const long pid = getpid();
    XChangeProperty(TheDisplay, TheWindow, XInternAtom(TheDisplay, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint hint = {const_cast<char*>("zentrix"), const_cast<char*>("Zentrix")};
    XSetClassHint(TheDisplay, TheWindow, &hint);
    DeleteWindowAtom = XInternAtom(TheDisplay, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(TheDisplay, TheWindow, &DeleteWindowAtom, 1);
    XMapWindow(TheDisplay, TheWindow);
}

// The window to draw into, and its visual and size.
void ChooseWindow(int& width, int& height)
{
    if (Options.window == WindowChoice::Own) {
        MakeOwnWindow();
        OwnWindow = true;
    } else if (Options.window == WindowChoice::Id) {
        TheWindow = Options.windowId;
    } else {
        TheWindow = RootWindow(TheDisplay, DefaultScreen(TheDisplay));
        if (const char* env = std::getenv("XSCREENSAVER_WINDOW")) {
            bool ok = false;
            TheWindow = ParseWindowId(env, ok);
            if (!ok) {
                std::fprintf(stderr, "zentrix: bad $XSCREENSAVER_WINDOW: '%s'\n", env);
                Fail();
            }
            if (!FitsResourceId(TheWindow, "$XSCREENSAVER_WINDOW", env))
                Fail();
        }
    }
    XWindowAttributes attributes;
    ReadGivenWindow(attributes);
    if (!OwnWindow)
        // XScreenSaver holds the keyboard and pointer and ends the saver itself.
        XSelectInput(TheDisplay, TheWindow, StructureNotifyMask | ExposureMask);
    Target = ImageTarget{TheDisplay, TheWindow, attributes.visual, attributes.depth, Options.noShm,
                         Options.syncEach, false};
    width = attributes.width;
    height = attributes.height;
}

// Fills on a large window, unless a measuring option asks for a way of putting.
bool UsesFills(int width, int height)
{
    if (Options.putFills)
        return true;
    if (Options.noFills || Options.putPieces || Options.putBounds || Options.noShm || Options.fullPut)
        return false;
    return int64_t(width) * height >= FillsFromPixels;
}

void Resize(int width, int height)
{
    Target.fills = UsesFills(width, height);
    MakeFrameImage(Target, width, height);
    ResizeSaver(FrameBuffer);
}

[[noreturn]] void EndSaver()
{
    XCloseDisplay(TheDisplay);
    std::exit(0);
}

void HandleInput(const HostInput& input)
{
    if (OwnWindow && EventEndsSaver(input))
        EndSaver();
}

// A key is a system key as on Windows: pressed with Alt held, Alt itself, or F10.
HostInput KeyInput(XKeyEvent key)
{
    const KeySym sym = XLookupKeysym(&key, 0);
    const bool system = (key.state & Mod1Mask) != 0 || sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_F10;
    return HostInput{InputKind::KeyDown, 0, system};
}

// X's buttons 4 to 7 are the wheel's steps (up, down, left, right); the others are
// buttons by their own numbers, 1 to 3 as the core counts them.
constexpr unsigned FirstWheelButton = Button4, LastWheelButton = 7;

HostInput ButtonInput(unsigned button)
{
    if (button >= FirstWheelButton && button <= LastWheelButton)
        return HostInput{InputKind::Wheel};
    return HostInput{InputKind::ButtonDown, static_cast<int>(button)};
}

void HandleEvent(const XEvent& e)
{
    switch (e.type) {
    case Expose:
        Exposed = true;
        break;
    case ConfigureNotify:
        if (e.xconfigure.window == TheWindow) {
            WantedWidth = e.xconfigure.width;
            WantedHeight = e.xconfigure.height;
        }
        break;
    case DestroyNotify:
        if (e.xdestroywindow.window == TheWindow) {
            std::fprintf(stderr, "zentrix: the window 0x%lx was destroyed\n", TheWindow);
            Fail();
        }
        break;
    case ClientMessage:
        if (OwnWindow && static_cast<Atom>(e.xclient.data.l[0]) == DeleteWindowAtom)
            EndSaver();
        break;
    case KeyPress:
        HandleInput(KeyInput(e.xkey));
        break;
    case ButtonPress:
        HandleInput(ButtonInput(e.xbutton.button));
        break;
    case MotionNotify:
        HandleInput(HostInput{InputKind::Move});
        break;
    default:
        break;
    }
}

// -count-puts: what the frames that copied only their changes put, on average;
// said once the server has the last frame's puts, so that a reader of the line
// finds that frame in the window.
void ReportPuts()
{
    XSync(TheDisplay, False);
    const CopyCount& p = PartialPuts;
    const double frames = p.frames > 0 ? static_cast<double>(p.frames) : 1.0;
    std::fprintf(stderr,
                 "zentrix: %llu frames of changes: %.1f copies and %.0f pixels a frame, at most %llu; "
                 "%.1f squares filled a frame\n",
                 static_cast<unsigned long long>(p.frames), static_cast<double>(p.copies) / frames,
                 static_cast<double>(p.pixels) / frames, static_cast<unsigned long long>(p.most),
                 static_cast<double>(p.filled) / frames);
}

void PaintFrame()
{
    AdvanceTestClock();
    // With shared memory the server's cost is in its requests: fewer, larger puts
    // where the cloud is small. Without it every pixel goes over the connection.
    const CopyForm form = Options.putBounds                                 ? CopyForm::Rects
                          : Target.fills                                    ? CopyForm::Fills
                          : Options.putPieces || !PutsFromSharedMemory() ? CopyForm::Cheaper
                                                                          : CopyForm::CheaperPuts;
    FrameCopy copy = SaverFrame(DrawFpsOverlay, form);
    copy.everything = copy.everything || Options.fullPut;
    PutCopy(copy);
}

// Sleeps until the X connection has input or timeoutUs has passed (forever when
// negative). Events that a round trip read are in Xlib's queue already, not on the
// socket: with those it does not sleep at all.
void WaitForEvents(int64_t timeoutUs)
{
    XFlush(TheDisplay);
    if (XEventsQueued(TheDisplay, QueuedAlready) > 0)
        return;
    pollfd fd = {ConnectionNumber(TheDisplay), POLLIN, 0};
    if (timeoutUs < 0) {
        poll(&fd, 1, -1);
        return;
    }
    const timespec t = {static_cast<time_t>(timeoutUs / 1000000), static_cast<long>(timeoutUs % 1000000) * 1000};
    ppoll(&fd, 1, &t, nullptr);
}

[[noreturn]] void Run()
{
    FramePacing pacing;
    for (;;) {
        while (XPending(TheDisplay) > 0) {
            XEvent e;
            XNextEvent(TheDisplay, &e);
            HandleEvent(e);
        }
        const bool drawing = FramesRemain(Budget);
        if (WantedWidth != FrameBuffer.width || WantedHeight != FrameBuffer.height) {
            Resize(WantedWidth, WantedHeight);
            // Past the last frame the new buffer gets that frame again, at its size.
            if (!drawing)
                PutCopy(RedrawFrame(DrawFpsOverlay));
        }
        if (Exposed) {
            Exposed = false;
            MarkViewLost();
            // With no frame to come, the copy cannot wait for one.
            if (!drawing)
                PutCopy(FrameCopy{true, 0, nullptr});
        }
        if (!drawing) {
            WaitForEvents(-1);
            continue;
        }
        const uint32_t wait = FrameWait(pacing, static_cast<uint32_t>(MonotonicMicroseconds()), Options.delayUs);
        if (wait > 0) {
            WaitForEvents(wait);
            continue;
        }
        PaintFrame();
        if (CountFrame(Budget) && Options.countPuts)
            ReportPuts();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Whatever the parent left ignored, SIGTERM ends the hack at once (no segment
    // outlives it: each is marked for removal as soon as it is attached here).
    std::signal(SIGTERM, SIG_DFL);
    switch (ParseOptions(argc, argv, Options)) {
    case ParseResult::Help:
        PrintUsage(stdout);
        return 0;
    case ParseResult::Bad:
        PrintUsage(stderr);
        return 1;
    case ParseResult::Run:
        break;
    }
    if (Options.window == WindowChoice::Id) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%lx", Options.windowId);
        if (!FitsResourceId(Options.windowId, "-window-id", text))
            return 1;
    }
    TheDisplay = XOpenDisplay(Options.display);
    if (TheDisplay == nullptr) {
        std::fprintf(stderr, "zentrix: cannot open display '%s'\n", XDisplayName(Options.display));
        return 1;
    }
    // Xlib takes the screen number after the dot as an int and checks only that it
    // is not too large: a negative one, or one that wrapped, would index past the
    // screens.
    if (DefaultScreen(TheDisplay) < 0 || DefaultScreen(TheDisplay) >= ScreenCount(TheDisplay)) {
        std::fprintf(stderr, "zentrix: display '%s' names no screen of its server (its screens are 0 to %d)\n",
                     XDisplayName(Options.display), ScreenCount(TheDisplay) - 1);
        return 1;
    }
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnConnectionLost);

    int width = 0, height = 0;
    ChooseWindow(width, height);
    if (!CanShowFrame(Target))
        return 1;
    TickStepMs = Options.tickStep;
    Budget = BudgetOf(Options.frames);
    StartSaver(SaverStart{Shared, Options.haveSeed ? Options.seed : ClockSeed(), HostTickCount, 0});
    WantedWidth = width;
    WantedHeight = height;
    Resize(width, height);
    Run();
}
