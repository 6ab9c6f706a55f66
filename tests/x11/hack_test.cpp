// The hack zentrix from the outside, on the Xvfb that tools/with-xvfb.sh starts: its
// pixels in a window of the test's own against the software run's buffer rendered
// here with the same contract calls, its windows, its size changes, its exits and
// the shared memory it leaves (none).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "render/frame.h"
#include "host/x11/hack.h"
#include "host/x11/x11.h"
#include "types/random.h"
#include "render/run.h"
#include "types/state.h"

namespace {

// Unput parts of a test window show this, which no frame draws.
constexpr unsigned long Background = 0x123456;
constexpr uint32_t Black = 0;

Display* Dpy = nullptr;

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// ---- Processes ------------------------------------------------------------

struct Hack {
    pid_t pid = -1;
    std::string out, err;  // files
};

std::string TempName(const char* what)
{
    static int n = 0;
    return std::string("/tmp/zx-hack-test-") + std::to_string(getpid()) + "-" + std::to_string(++n) + what;
}

Hack StartHack(const std::vector<std::string>& args, const char* screensaverWindow = nullptr)
{
    Hack h;
    h.out = TempName(".out");
    h.err = TempName(".err");
    h.pid = fork();
    if (h.pid == 0) {
        dup2(open(h.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open(h.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        if (screensaverWindow != nullptr)
            setenv("XSCREENSAVER_WINDOW", screensaverWindow, 1);
        else
            unsetenv("XSCREENSAVER_WINDOW");
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ZX_HACK_PATH));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZX_HACK_PATH, argv.data());
        _exit(127);
    }
    return h;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The bound of a wait for what must come (a start, an exit, a picture): it is reached
// only on a fault, so it can be long enough for a machine busy with other work.
constexpr int MustComeMs = 60000;

// The wait status once the hack has ended, or -1 while it still runs after ms.
int WaitForExit(Hack& h, int ms)
{
    for (int waited = 0; waited <= ms; waited += 10) {
        int status = 0;
        if (waitpid(h.pid, &status, WNOHANG) == h.pid) {
            h.pid = -1;
            return status;
        }
        usleep(10000);
    }
    return -1;
}

// Whether the hack's stderr holds text, within MustComeMs.
bool Says(const Hack& h, const char* text)
{
    for (int waited = 0; waited < MustComeMs; waited += 20) {
        if (ReadFile(h.err).find(text) != std::string::npos)
            return true;
        usleep(20000);
    }
    return false;
}

void StopHack(Hack& h)
{
    if (h.pid > 0) {
        kill(h.pid, SIGKILL);
        waitpid(h.pid, nullptr, 0);
        h.pid = -1;
    }
    unlink(h.out.c_str());
    unlink(h.err.c_str());
}

int LineCount(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// ---- Windows and pictures ----------------------------------------------------

// Windows of the test do not overlap (an obscured part reads back as what is over
// it), so each one starts where the last one ended, in rows across the screen. A
// window that will grow to roomW x roomH gets that room: a part past the screen's
// edge cannot be read back at all.
Window MakeWindow(int w, int h, int roomW = 0, int roomH = 0)
{
    static int nextX = 0, nextY = 0, rowHeight = 0;
    const int screenW = DisplayWidth(Dpy, DefaultScreen(Dpy)), screenH = DisplayHeight(Dpy, DefaultScreen(Dpy));
    const int roomX = std::max(w, roomW), roomY = std::max(h, roomH);
    if (nextX + roomX > screenW) {
        nextX = 0;
        nextY += rowHeight;
        rowHeight = 0;
    }
    if (nextY + roomY > screenH)
        nextX = nextY = rowHeight = 0;
    const int x = nextX, y = nextY;
    nextX += roomX;
    rowHeight = std::max(rowHeight, roomY);
    XSetWindowAttributes a = {};
    a.background_pixel = Background;
    a.event_mask = StructureNotifyMask;
    // Override-redirect: no window manager runs, and none may move it.
    a.override_redirect = True;
    Window win = XCreateWindow(Dpy, DefaultRootWindow(Dpy), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                               0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixel | CWEventMask | CWOverrideRedirect, &a);
    XMapWindow(Dpy, win);
    XEvent e;
    do
        XNextEvent(Dpy, &e);
    while (e.type != MapNotify);
    XSync(Dpy, False);
    return win;
}

std::string Hex(Window w)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", w);
    return text;
}

std::vector<uint32_t> ReadWindow(Window win, int w, int h)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    XImage* image = XGetImage(Dpy, win, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixels;
}

size_t CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size())
        return a.size() > b.size() ? a.size() : b.size();
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Reads the window until it shows want (the hack has drawn its last frame) or ms
// have passed; returns the pixels that differ at the end.
size_t WaitForPicture(Window win, int w, int h, const std::vector<uint32_t>& want, int ms)
{
    size_t different = want.size();
    for (int waited = 0; waited <= ms; waited += 50) {
        const std::vector<uint32_t> got = ReadWindow(win, w, h);
        different = CountDifferent(got, want);
        if (different == 0)
            break;
        if (waited + 50 > ms && got.size() == want.size())
            for (size_t i = 0; i < got.size(); ++i)
                if (got[i] != want[i]) {
                    std::fprintf(stderr, "first difference at (%zu, %zu): %06x, want %06x\n", i % w, i / w, got[i],
                                 want[i]);
                    break;
                }
        usleep(50000);
    }
    return different;
}

struct HackRun {
    uint32_t seed, step, frames;
    int w, h;
    bool move3d, unsort, fps;
};

// The picture of zentrix-tool render for the same run, with the hack's overlay
// where it shows one.
std::vector<uint32_t> Reference(const HackRun& r)
{
    RunSetup setup;
    setup.seed = r.seed;
    setup.step = r.step;
    setup.width = r.w;
    setup.height = r.h;
    setup.settings.Move3D = r.move3d ? 1 : 0;
    setup.settings.UnSortPoints = r.unsort ? 1 : 0;
    setup.settings.ShowFPS = r.fps ? 1 : 0;
    StartRun(setup);
    if (r.fps)
        SoftRun.Overlay = DrawFpsOverlay;
    for (uint32_t frame = 1; frame <= r.frames; ++frame)
        StepRun();
    return SoftRun.Pixels;
}

// The pixels of the screen's visual for 0x00rrggbb pixels: the same where it has
// eight bits of each in that order, else each channel scaled to its mask.
std::vector<uint32_t> InScreenFormat(std::vector<uint32_t> pixels)
{
    const Visual* v = DefaultVisual(Dpy, DefaultScreen(Dpy));
    if (v->red_mask == 0xFF0000ul && v->green_mask == 0xFF00ul && v->blue_mask == 0xFFul)
        return pixels;
    auto channel = [](uint32_t value8, unsigned long mask) {
        int shift = 0;
        while ((mask & 1u) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<uint32_t>(((value8 * mask + 127) / 255) << shift);
    };
    for (uint32_t& p : pixels)
        p = channel(p >> 16, v->red_mask) | channel((p >> 8) & 0xFFu, v->green_mask) |
            channel(p & 0xFFu, v->blue_mask);
    return pixels;
}

std::vector<std::string> RunArgs(const HackRun& r)
{
    std::vector<std::string> a = {"-seed", std::to_string(r.seed), "-tick-step", std::to_string(r.step),
                                  "-frames", std::to_string(r.frames), "-delay", "0"};
    if (!r.move3d)
        a.push_back("-no-move3d");
    if (r.unsort)
        a.push_back("-unsort-points");
    if (r.fps)
        a.push_back("-fps");
    return a;
}

bool AnyPixel(const std::vector<uint32_t>& pixels, uint32_t value)
{
    for (uint32_t p : pixels)
        if (p == value)
            return true;
    return false;
}

// A window of the hack's own, found by its process id.
Window FindOwnWindow(pid_t pid, int ms)
{
    const Atom pidAtom = XInternAtom(Dpy, "_NET_WM_PID", False);
    for (int waited = 0; waited <= ms; waited += 20) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(Dpy, DefaultRootWindow(Dpy), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && found == 0; ++i) {
                Atom type;
                int format;
                unsigned long items, after;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(Dpy, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                       &after, &data) == Success &&
                    data != nullptr) {
                    if (items == 1 && *reinterpret_cast<long*>(data) == pid)
                        found = children[i];
                    XFree(data);
                }
            }
            XFree(children);
        }
        if (found != 0) {
            XWindowAttributes a;
            XGetWindowAttributes(Dpy, found, &a);
            if (a.map_state == IsViewable)
                return found;
        }
        usleep(20000);
    }
    return 0;
}

// Whether the hack still runs once it has put `frames` new pictures into its window
// (w x h) after this call: input sent before it has been read by then, as the hack
// reads what has come before each frame. False as soon as it ends, or on a fault
// after MustComeMs.
bool RunsAfterFrames(Hack& h, Window win, int w, int h_, int frames)
{
    std::vector<uint32_t> last = ReadWindow(win, w, h_);
    for (int waited = 0, seen = 0; waited < MustComeMs; waited += 5) {
        if (WaitForExit(h, 0) != -1)
            return false;
        std::vector<uint32_t> now = ReadWindow(win, w, h_);
        if (now != last && ++seen == frames)
            return true;
        last = std::move(now);
        usleep(5000);
    }
    return false;
}

// Whether the hack has drawn into its w x h window and still runs: it took its
// options and its window.
bool Draws(Hack& h, Window win, int w, int h_)
{
    for (int waited = 0; waited < MustComeMs; waited += 10) {
        if (WaitForExit(h, 0) != -1)
            return false;
        if (AnyPixel(ReadWindow(win, w, h_), Black))
            return true;
        usleep(10000);
    }
    return false;
}

}  // namespace

// One connection for the whole program.
class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Dpy = XOpenDisplay(nullptr);
        ASSERT_NE(Dpy, nullptr) << "no X display: run under tools/with-xvfb.sh";
        XSetErrorHandler(IgnoreXError);
    }
    void TearDown() override
    {
        XCloseDisplay(Dpy);
        Dpy = nullptr;
    }
};
const ::testing::Environment* const TheDisplayEnvironment =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

class HackTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (Hack& h : hacks)
            StopHack(h);
    }
    Hack& Start(const std::vector<std::string>& args, const char* screensaverWindow = nullptr)
    {
        hacks.push_back(StartHack(args, screensaverWindow));
        return hacks.back();
    }
    std::vector<Hack> hacks;
};

// ---- Same pixels ----------------------------------------------------------------

struct PixelCase {
    const char* name;
    HackRun run;
    bool shm;
    const char* form = nullptr;  // an option for the way of copying
};

class SamePixels : public HackTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(SamePixels, AsTheSoftwareRun)
{
    const PixelCase& c = GetParam();
    const std::vector<uint32_t> want = InScreenFormat(Reference(c.run));
    const Window win = MakeWindow(c.run.w, c.run.h);
    std::vector<std::string> args = RunArgs(c.run);
    args.push_back("-window-id");
    args.push_back(Hex(win));
    if (!c.shm)
        args.push_back("-no-shm");
    if (c.form != nullptr)
        args.push_back(c.form);
    Start(args);
    EXPECT_EQ(WaitForPicture(win, c.run.w, c.run.h, want, MustComeMs), 0u);
    XDestroyWindow(Dpy, win);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SamePixels,
    ::testing::Values(PixelCase{"Default800x600", {7, 16, 150, 800, 600, true, false, false}, true},
                      PixelCase{"Default800x600NoShm", {7, 16, 150, 800, 600, true, false, false}, false},
                      PixelCase{"Full1920x1080", {3, 10, 200, 1920, 1080, true, false, false}, true},
                      PixelCase{"Full1920x1080NoShm", {3, 10, 200, 1920, 1080, true, false, false}, false},
                      PixelCase{"Odd317x211", {11, 20, 120, 317, 211, true, false, false}, true},
                      PixelCase{"Odd317x211NoShm", {11, 20, 120, 317, 211, true, false, false}, false},
                      PixelCase{"NoMove3D", {5, 16, 150, 800, 600, false, false, false}, true},
                      PixelCase{"Unsorted", {5, 16, 150, 800, 600, true, true, false}, true},
                      PixelCase{"UnsortedNoMove3DNoShm", {9, 30, 100, 640, 480, false, true, false}, false},
                      PixelCase{"Overlay", {2, 13, 90, 800, 600, true, false, true}, true},
                      PixelCase{"OverlayNoShm", {2, 13, 90, 317, 211, true, false, true}, false},
                      // Through the whole first morph and into the second figure.
                      PixelCase{"LongRun", {4, 50, 400, 800, 600, true, true, false}, true},
                      // The squares filled on the window, as on a large screen.
                      PixelCase{"Fills800x600", {7, 16, 150, 800, 600, true, false, false}, true, "-put-fills"},
                      PixelCase{"FillsOverlay", {2, 13, 90, 317, 211, true, false, true}, true, "-put-fills"},
                      PixelCase{"FillsLongRun", {4, 50, 400, 800, 600, true, true, false}, true, "-put-fills"}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

// On the real clock the overlay's figure changes from frame to frame: what the
// partial copies left on the screen must be what a whole copy (forced by an
// exposure once the last frame is drawn) shows.
TEST_F(HackTest, PartialCopiesShowWhatAWholeCopyShows)
{
    constexpr int W = 640, H = 480;
    for (bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "shm" : "no shm");
        const Window win = MakeWindow(W, H);
        // -count-puts: the count comes once the server has the last frame's puts.
        std::vector<std::string> args = {"-window-id", Hex(win), "-fps", "-seed", "12", "-frames", "400",
                                         "-delay", "700", "-count-puts"};
        if (!shm)
            args.push_back("-no-shm");
        Hack& h = Start(args);
        ASSERT_TRUE(Says(h, "frames of changes")) << ReadFile(h.err);
        const std::vector<uint32_t> partial = ReadWindow(win, W, H);
        ASSERT_FALSE(AnyPixel(partial, static_cast<uint32_t>(Background)));
        XClearArea(Dpy, win, 0, 0, 0, 0, True);
        XSync(Dpy, False);
        std::vector<uint32_t> whole;
        for (int waited = 0; waited < MustComeMs; waited += 50) {
            usleep(50000);
            whole = ReadWindow(win, W, H);
            if (!AnyPixel(whole, static_cast<uint32_t>(Background)))
                break;
        }
        EXPECT_EQ(CountDifferent(partial, whole), 0u);
        StopHack(h);
        XDestroyWindow(Dpy, win);
    }
}

// ---- Windows -------------------------------------------------------------------

// -root draws into $XSCREENSAVER_WINDOW; with --window-id too (as XScreenSaver's
// preview passes them), the id wins and the other window is left alone.
TEST_F(HackTest, RootAndWindowIdChooseTheWindow)
{
    const HackRun run = {6, 16, 60, 400, 300, true, false, false};
    const std::vector<uint32_t> want = Reference(run);
    struct Case {
        const char* name;
        std::vector<std::string> window;  // options that pick it
        bool idWins;
        bool zeroDecimal;  // XSCREENSAVER_WINDOW in decimal after a 0, not in hex
    };
    const Window drawn = MakeWindow(run.w, run.h), other = MakeWindow(run.w, run.h);
    // Ids in decimal after a leading 0: decimal still, never octal.
    const std::string zeroDrawn = "0" + std::to_string(drawn);
    const Case cases[] = {
        {"-root with XSCREENSAVER_WINDOW", {"-root"}, false, false},
        {"-root with XSCREENSAVER_WINDOW in decimal after a 0", {"-root"}, false, true},
        {"--root --window-id", {"--root", "--window-id", Hex(drawn)}, true, false},
        {"-window-id in decimal before -root", {"-window-id", std::to_string(drawn), "-root"}, true, false},
        {"-window-id in decimal after a 0", {"-window-id", zeroDrawn}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XClearWindow(Dpy, drawn);
        XClearWindow(Dpy, other);
        XSync(Dpy, False);
        std::vector<std::string> args = RunArgs(run);
        args.insert(args.end(), c.window.begin(), c.window.end());
        const std::string variable = c.zeroDecimal ? zeroDrawn : Hex(c.idWins ? other : drawn);
        Hack& h = Start(args, variable.c_str());
        EXPECT_EQ(WaitForPicture(drawn, run.w, run.h, want, MustComeMs), 0u);
        const std::vector<uint32_t> untouched = ReadWindow(other, run.w, run.h);
        EXPECT_FALSE(AnyPixel(untouched, Black)) << "the hack drew into the other window";
        StopHack(h);
    }
    XDestroyWindow(Dpy, drawn);
    XDestroyWindow(Dpy, other);
}

// A size change remakes the buffer: the next frames fill the new size, and the
// whole window is copied (no part still shows the window's own background).
TEST_F(HackTest, ResizeFillsTheNewSize)
{
    constexpr int OldW = 400, OldH = 300;
    const Window win = MakeWindow(OldW, OldH, 1200, 700);
    Start({"-window-id", Hex(win), "-seed", "8", "-tick-step", "16", "-delay", "5000"});
    struct Size {
        int w, h;
        bool grows;
    };
    for (const Size s : {Size{900, 700, true}, Size{250, 180, false}, Size{1200, 400, true}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        XResizeWindow(Dpy, win, static_cast<unsigned>(s.w), static_cast<unsigned>(s.h));
        XClearWindow(Dpy, win);
        XSync(Dpy, False);
        bool filled = false, beyondOldSize = !s.grows;
        for (int waited = 0; waited < MustComeMs && !(filled && beyondOldSize); waited += 50) {
            usleep(50000);
            const std::vector<uint32_t> p = ReadWindow(win, s.w, s.h);
            filled = !p.empty() && !AnyPixel(p, static_cast<uint32_t>(Background));
            for (int y = 0; y < s.h && !beyondOldSize; ++y)
                for (int x = y < OldH ? OldW : 0; x < s.w && !beyondOldSize; ++x)
                    beyondOldSize = p[static_cast<size_t>(y) * s.w + x] != Black;
        }
        EXPECT_TRUE(filled) << "part of the window was never copied";
        EXPECT_TRUE(beyondOldSize) << "no point outside the old size";
    }
    XDestroyWindow(Dpy, win);
}

// After -frames N the last frame stays on the screen: a resize draws it again at the
// new size, overlay and all, without a step, and an exposure brings it back.
TEST_F(HackTest, TheLastFrameStaysThroughResizesAndExposures)
{
    // Put from shared memory, and filled.
    for (const char* form : {"-no-fills", "-put-fills"}) {
        SCOPED_TRACE(form);
        const HackRun run = {5, 16, 80, 400, 300, true, false, true};
        const Window win = MakeWindow(run.w, run.h, 640, 480);
        std::vector<std::string> args = RunArgs(run);
        args.insert(args.end(), {"-window-id", Hex(win), form});
        Hack& hack = Start(args);
        ASSERT_EQ(WaitForPicture(win, run.w, run.h, InScreenFormat(Reference(run)), MustComeMs), 0u);
        for (const auto& size : {std::pair<int, int>{640, 480}, std::pair<int, int>{300, 200}}) {
            const auto [w, h] = size;
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            // The software run's last frame, drawn again at the new size.
            Reference(run);
            ResizeRun(w, h);
            RedrawFrame(DrawFpsOverlay);
            const std::vector<uint32_t> want = InScreenFormat(SoftRun.Pixels);
            XResizeWindow(Dpy, win, static_cast<unsigned>(w), static_cast<unsigned>(h));
            XSync(Dpy, False);
            EXPECT_EQ(WaitForPicture(win, w, h, want, MustComeMs), 0u) << "after the resize";
            XClearArea(Dpy, win, 0, 0, 0, 0, True);
            XSync(Dpy, False);
            EXPECT_EQ(WaitForPicture(win, w, h, want, MustComeMs), 0u) << "after the exposure";
        }
        StopHack(hack);
        XDestroyWindow(Dpy, win);
    }
}

// ---- Exits ---------------------------------------------------------------------

TEST_F(HackTest, CommandLineErrorsExitOneWithTheUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-bogus"},
        {"--root", "--nonsense"},
        {"-delay"},
        {"-delay", "ten"},
        {"-delay", "-5"},
        {"-window-id", "0xzz"},
        {"-seed", "4294967296"},
        {"-frames", "0"},
        {"-tick-step", "0"},
        {"window"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        Hack& h = Start(args);
        const int status = WaitForExit(h, MustComeMs);
        ASSERT_TRUE(status != -1 && WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(ReadFile(h.err).find("usage: zentrix"), std::string::npos);
        EXPECT_EQ(ReadFile(h.out), "");
    }
    for (const char* help : {"-help", "--help"}) {
        Hack& h = Start({help});
        const int status = WaitForExit(h, MustComeMs);
        ASSERT_TRUE(status != -1 && WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(ReadFile(h.out).rfind("usage: zentrix", 0), 0u);
        EXPECT_EQ(ReadFile(h.err), "");
    }
}

// Options that XScreenSaver's own hacks take and ignore, in both spellings.
TEST_F(HackTest, IgnoredOptionsAreAccepted)
{
    const Window win = MakeWindow(200, 150);
    Hack& h = Start({"-install", "--noinstall", "-visual", "default", "--mono", "-window-id", Hex(win)});
    EXPECT_TRUE(Draws(h, win, 200, 150)) << ReadFile(h.err);
    XDestroyWindow(Dpy, win);
}

// A window that goes away, or was never there: one line on stderr and exit 1.
TEST_F(HackTest, LostWindowExitsOneWithOneLine)
{
    for (bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "shm" : "no shm");
        const Window win = MakeWindow(320, 240);
        std::vector<std::string> args = {"-window-id", Hex(win), "-delay", "1000"};
        if (!shm)
            args.push_back("-no-shm");
        Hack& h = Start(args);
        ASSERT_TRUE(Draws(h, win, 320, 240)) << ReadFile(h.err);
        XDestroyWindow(Dpy, win);
        XSync(Dpy, False);
        const int status = WaitForExit(h, MustComeMs);
        ASSERT_TRUE(status != -1 && WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(LineCount(ReadFile(h.err)), 1) << ReadFile(h.err);
    }
    // An id that names no window.
    const Window gone = MakeWindow(10, 10);
    XDestroyWindow(Dpy, gone);
    XSync(Dpy, False);
    Hack& h = Start({"-window-id", Hex(gone)});
    const int status = WaitForExit(h, MustComeMs);
    ASSERT_TRUE(status != -1 && WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(LineCount(ReadFile(h.err)), 1) << ReadFile(h.err);
}

// What the hack cannot draw into is refused at the start, exit 1, with one line that
// says what is wrong (no X error text): a screen number that names no screen, an id
// that cannot be a window's (one above 29 bits would reach the server cut to 32 and
// draw into another window), a window without pixels, a pixmap.
TEST_F(HackTest, RefusesWhatItCannotDrawIntoWithOneLine)
{
    const Window win = MakeWindow(160, 120);
    XSetWindowAttributes none = {};
    const Window inputOnly =
        XCreateWindow(Dpy, DefaultRootWindow(Dpy), 0, 0, 50, 50, 0, 0, InputOnly, CopyFromParent, 0, &none);
    const Pixmap pixmap = XCreatePixmap(Dpy, DefaultRootWindow(Dpy), 50, 50,
                                        static_cast<unsigned>(DefaultDepth(Dpy, DefaultScreen(Dpy))));
    XSync(Dpy, False);
    const std::string display = DisplayString(Dpy), beyond32 = Hex(win | (1ul << 32));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string screensaverWindow;  // empty: none
        const char* says;
    };
    const Case cases[] = {
        {"screen 2^31", {"-display", display + ".2147483648", "-root"}, "", "no screen"},
        {"screen 2^32 - 1", {"-display", display + ".4294967295", "-root"}, "", "no screen"},
        {"screen -1", {"-display", display + ".-1", "-window"}, "", "no screen"},
        {"-window-id above 32 bits", {"-window-id", beyond32}, "", "29 bits"},
        {"$XSCREENSAVER_WINDOW above 32 bits", {"-root"}, beyond32, "29 bits"},
        {"an InputOnly window", {"-window-id", Hex(inputOnly)}, "", "cannot be drawn into"},
        {"a pixmap", {"-window-id", Hex(pixmap)}, "", "not a window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hack& h = Start(c.args, c.screensaverWindow.empty() ? nullptr : c.screensaverWindow.c_str());
        const int status = WaitForExit(h, MustComeMs);
        const std::string err = ReadFile(h.err);
        if (status == -1 || !WIFEXITED(status)) {
            ADD_FAILURE() << (status == -1 ? "still running" : "ended by a signal") << ": " << err;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(err.find("X error"), std::string::npos) << err;
    }
    EXPECT_FALSE(AnyPixel(ReadWindow(win, 160, 120), Black)) << "drawn into through a cut id";
    XFreePixmap(Dpy, pixmap);
    XDestroyWindow(Dpy, inputOnly);
    XDestroyWindow(Dpy, win);
}

// The shared-memory segments whose creator is pid, from ipcs -m -p.
int SegmentsOf(pid_t pid)
{
    FILE* p = popen("ipcs -m -p", "r");
    if (p == nullptr)
        return -1;
    char line[512];
    int n = 0;
    while (std::fgets(line, sizeof line, p) != nullptr) {
        long shmid, cpid, lpid;
        char owner[128];
        if (std::sscanf(line, "%ld %127s %ld %ld", &shmid, owner, &cpid, &lpid) == 4 && cpid == pid)
            ++n;
    }
    pclose(p);
    return n;
}

// SIGTERM ends it at once, by the signal, and no segment of its outlives it (the X
// server lets go of its own attachment when it sees the client gone).
TEST_F(HackTest, SigtermLeavesNoSharedMemory)
{
    const Window win = MakeWindow(800, 600);
    Hack& h = Start({"-window-id", Hex(win), "-delay", "1000"});
    int running = 0;
    for (int waited = 0; waited < MustComeMs && running == 0; waited += 20) {
        usleep(20000);
        running = SegmentsOf(h.pid);
    }
    ASSERT_EQ(running, 1) << "the hack should draw through one shared-memory segment";
    const pid_t pid = h.pid;
    kill(pid, SIGTERM);
    const int status = WaitForExit(h, MustComeMs);
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    int left = 1;
    for (int waited = 0; waited < MustComeMs && left != 0; waited += 50) {
        usleep(50000);
        left = SegmentsOf(pid);
    }
    EXPECT_EQ(left, 0);
    XDestroyWindow(Dpy, win);
}

// ---- Shared memory that no kill can leave behind ----------------------------------

// The hack's segments (creator pid) and whether each is marked for removal, from
// /proc/sysvipc/shm: its perms column is the whole mode, SHM_DEST included.
struct SegmentState {
    int id;
    bool marked;
};

std::vector<SegmentState> SegmentStates(pid_t pid)
{
    std::vector<SegmentState> found;
    FILE* f = std::fopen("/proc/sysvipc/shm", "r");
    if (f == nullptr)
        return found;
    char line[512];
    std::fgets(line, sizeof line, f);  // the column names
    while (std::fgets(line, sizeof line, f) != nullptr) {
        long key, id, cpid;
        unsigned mode;
        unsigned long size;
        if (std::sscanf(line, "%ld %ld %o %lu %ld", &key, &id, &mode, &size, &cpid) == 5 && cpid == pid)
            found.push_back(SegmentState{static_cast<int>(id), (mode & SHM_DEST) != 0});
    }
    std::fclose(f);
    return found;
}

// A relay between the hack and the test's server, under a display number of its
// own: it passes the bytes on as they are and reads the hack's requests one by
// one. Every time the hack waits on the server (GetInputFocus, the round trip of
// XSync) or asks it to attach a segment, each of the hack's segments must already
// be marked for removal; a kill of the hack in that wait, or the server's death,
// would otherwise leave the segment behind. At the attach numbered holdAt it stops
// passing requests on, so that the hack waits there for good; with holdNextWait, it
// holds the next round trip's request until the test clears held.
struct Relay {
    int listenFd = -1, display = -1, serverFd = -1;
    pid_t hack = -1;
    int shmOpcode = -1;
    int holdAt = 0;
    std::atomic<int> attaches{0};
    std::atomic<int> unmarkedWaits{0};   // round trips with an unmarked segment
    std::atomic<int> unmarkedAttaches{0};
    std::atomic<int> waits{0};           // round trips of any kind
    std::atomic<bool> held{false}, stop{false}, holdNextWait{false};
    std::thread thread;
};

constexpr int X_GetInputFocus = 43, X_ShmAttachMinor = 1;

bool OpenRelay(Relay& r)
{
    r.listenFd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Far above the numbers Xvfb -displayfd takes, as an abstract socket, which
    // libxcb tries first and which leaves no file behind.
    for (int n = 7000 + getpid() % 2000; n < 9100 && r.display < 0; ++n) {
        sockaddr_un a = {};
        a.sun_family = AF_UNIX;
        const int len = std::snprintf(a.sun_path + 1, sizeof a.sun_path - 1, "/tmp/.X11-unix/X%d", n);
        if (bind(r.listenFd, reinterpret_cast<sockaddr*>(&a),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len)) == 0)
            r.display = n;
    }
    return r.display >= 0 && listen(r.listenFd, 1) == 0;
}

// A second connection to the test's server, through its local socket: DISPLAY must
// name a local display (":N", "unix:N", with or without ".S"), else -1.
int ConnectToServer()
{
    const char* name = std::getenv("DISPLAY");
    const char* colon = name != nullptr ? std::strchr(name, ':') : nullptr;
    if (colon == nullptr || !(colon == name || std::strncmp(name, "unix:", 5) == 0))
        return -1;
    char* end = nullptr;
    const long number = std::strtol(colon + 1, &end, 10);
    if (end == colon + 1 || !(*end == '\0' || *end == '.') || number < 0 || number > 65535)
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a = {};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "/tmp/.X11-unix/X%ld", number);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const unsigned char* data, size_t n)
{
    while (n > 0) {
        const ssize_t sent = write(fd, data, n);
        if (sent <= 0)
            return false;
        data += sent;
        n -= static_cast<size_t>(sent);
    }
    return true;
}

// The length of the request (or of the connection's opening block) at the front of
// the hack's bytes, or 0 while it is not all there.
size_t NextMessage(const unsigned char* in, size_t size, bool opened)
{
    auto u16 = [&](size_t at) { uint16_t v; std::memcpy(&v, in + at, 2); return size_t(v); };
    auto padded = [](size_t n) { return (n + 3) & ~size_t(3); };
    size_t n = 0;
    if (!opened) {
        if (size >= 12)
            n = 12 + padded(u16(6)) + padded(u16(8));
    } else if (size >= 4) {
        n = 4 * u16(2);
        if (n == 0 && size >= 8) {  // BIG-REQUESTS: the length in the next word
            uint32_t big;
            std::memcpy(&big, in + 4, 4);
            n = 4 * size_t(big);
        }
    }
    return n != 0 && size >= n ? n : 0;
}

void CheckRequest(Relay& r, const unsigned char* q)
{
    const bool attach = q[0] == r.shmOpcode && q[1] == X_ShmAttachMinor;
    if (q[0] == X_GetInputFocus) {
        ++r.waits;
        if (r.holdNextWait.exchange(false))
            r.held = true;
    }
    if (q[0] != X_GetInputFocus && !attach)
        return;
    for (const SegmentState& seg : SegmentStates(r.hack))
        if (!seg.marked)
            ++(attach ? r.unmarkedAttaches : r.unmarkedWaits);
    if (attach && ++r.attaches == r.holdAt)
        r.held = true;
}

void RunRelay(Relay& r)
{
    pollfd listening = {r.listenFd, POLLIN, 0};
    while (!r.stop && poll(&listening, 1, 50) == 0) {
    }
    if (r.stop) {
        close(r.serverFd);
        return;
    }
    const int hackFd = accept(r.listenFd, nullptr, nullptr), serverFd = r.serverFd;
    std::vector<unsigned char> in;
    bool opened = false, frontChecked = false;
    unsigned char buffer[65536];
    // Whole requests only, each looked at once before the server sees it; none
    // from the held one on, until it is let go.
    auto passOn = [&] {
        size_t done = 0, length;
        while (!r.held && (length = NextMessage(in.data() + done, in.size() - done, opened)) != 0) {
            if (opened && !frontChecked)
                CheckRequest(r, &in[done]);
            frontChecked = true;
            if (r.held)
                break;
            opened = true;
            if (!SendAll(serverFd, &in[done], length))
                break;
            frontChecked = false;
            done += length;
        }
        in.erase(in.begin(), in.begin() + done);
    };
    while (!r.stop) {
        passOn();
        pollfd fds[2] = {{hackFd, static_cast<short>(r.held ? 0 : POLLIN), 0}, {serverFd, POLLIN, 0}};
        if (poll(fds, 2, 50) <= 0)
            continue;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(serverFd, buffer, sizeof buffer);
            if (n <= 0 || !SendAll(hackFd, buffer, static_cast<size_t>(n)))
                break;
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(hackFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            in.insert(in.end(), buffer, buffer + n);
            passOn();
        }
    }
    close(hackFd);
    close(serverFd);
}

// The relay open, with its connection to the server and the opcode of the
// shared-memory requests it looks for.
::testing::AssertionResult ReadyRelay(Relay& r)
{
    if (!OpenRelay(r))
        return ::testing::AssertionFailure() << "no display number free for the relay";
    r.serverFd = ConnectToServer();
    if (r.serverFd < 0)
        return ::testing::AssertionFailure() << "no local connection to the display that DISPLAY names ("
                                             << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "unset") << ")";
    int event, error;
    if (!XQueryExtension(Dpy, "MIT-SHM", &r.shmOpcode, &event, &error))
        return ::testing::AssertionFailure() << "the server has no MIT-SHM";
    return ::testing::AssertionSuccess();
}

void StopRelay(Relay& r)
{
    r.stop = true;
    r.thread.join();
    close(r.listenFd);
}

// The segment of each shared-memory image is marked for removal before the server
// is first asked anything about it: a SIGKILL while the hack waits for the server to
// attach it, at the start or after a resize, leaves nothing.
TEST_F(HackTest, SegmentsAreMarkedForRemovalBeforeTheServerSeesThem)
{
    for (int holdAt : {1, 2}) {
        SCOPED_TRACE(holdAt == 1 ? "the first image" : "the image after a resize");
        Relay relay;
        ASSERT_TRUE(ReadyRelay(relay));
        relay.holdAt = holdAt;
        const Window win = MakeWindow(640, 480);
        Hack& h = Start({"-display", ":" + std::to_string(relay.display), "-window-id", Hex(win), "-delay", "5000"});
        relay.hack = h.pid;
        relay.thread = std::thread(RunRelay, std::ref(relay));
        for (int waited = 0; waited < MustComeMs && relay.attaches < 1; waited += 10)
            usleep(10000);
        if (holdAt == 2) {
            XResizeWindow(Dpy, win, 700, 500);
            XSync(Dpy, False);
        }
        for (int waited = 0; waited < MustComeMs && !relay.held; waited += 10)
            usleep(10000);
        ASSERT_TRUE(relay.held) << "no attach request came: " << ReadFile(h.err);
        EXPECT_EQ(relay.unmarkedAttaches, 0) << "an attach request came before its segment was marked";
        EXPECT_EQ(relay.unmarkedWaits, 0) << "the hack waited on the server with a segment not yet marked";
        EXPECT_EQ(SegmentStates(h.pid).size(), 1u);
        const pid_t pid = h.pid;
        kill(pid, SIGKILL);
        EXPECT_NE(WaitForExit(h, MustComeMs), -1);
        EXPECT_EQ(SegmentStates(pid).size(), 0u) << "a segment outlived the kill";
        StopRelay(relay);
        for (const SegmentState& seg : SegmentStates(pid))
            shmctl(seg.id, IPC_RMID, nullptr);
        XDestroyWindow(Dpy, win);
    }
}

// The hack does not wait for the server every frame, only every FramesPerSync (and
// at its start); -sync-each, the form to measure against, waits after each.
TEST_F(HackTest, WaitsForTheServerOnlyEveryFewFrames)
{
    constexpr int Frames = 160;
    for (bool each : {false, true}) {
        SCOPED_TRACE(each ? "-sync-each" : "the default");
        Relay relay;
        ASSERT_TRUE(ReadyRelay(relay));
        const Window win = MakeWindow(320, 240);
        std::vector<std::string> args = {"-display", ":" + std::to_string(relay.display), "-window-id", Hex(win),
                                         "-frames", std::to_string(Frames), "-delay", "0", "-count-puts"};
        if (each)
            args.push_back("-sync-each");
        Hack& h = Start(args);
        relay.hack = h.pid;
        relay.thread = std::thread(RunRelay, std::ref(relay));
        // The count comes after the last frame.
        ASSERT_TRUE(Says(h, "frames of changes")) << ReadFile(h.err);
        if (each)
            EXPECT_GE(relay.waits, Frames);
        else
            EXPECT_LE(relay.waits, Frames / FramesPerSync + 8) << "round trips for " << Frames << " frames";
        kill(h.pid, SIGTERM);
        WaitForExit(h, MustComeMs);
        StopRelay(relay);
        XDestroyWindow(Dpy, win);
    }
}

// An exposure that reaches the hack while it waits for the server (the round trip
// after its put of the whole window) lands in Xlib's queue, not on the socket: past
// the last frame, the hack must still see it instead of sleeping on the socket.
TEST_F(HackTest, AnExposureReadDuringARoundTripIsSeen)
{
    const HackRun run = {3, 16, 20, 320, 240, true, false, false};
    const std::vector<uint32_t> want = InScreenFormat(Reference(run));
    Relay relay;
    ASSERT_TRUE(ReadyRelay(relay));
    const Window win = MakeWindow(run.w, run.h);
    std::vector<std::string> args = RunArgs(run);
    args.insert(args.end(), {"-display", ":" + std::to_string(relay.display), "-window-id", Hex(win)});
    Hack& h = Start(args);
    relay.hack = h.pid;
    relay.thread = std::thread(RunRelay, std::ref(relay));
    ASSERT_EQ(WaitForPicture(win, run.w, run.h, want, MustComeMs), 0u) << ReadFile(h.err);
    // The first exposure: the hack puts the whole window, then waits for the server.
    relay.holdNextWait = true;
    XClearArea(Dpy, win, 0, 0, 0, 0, True);
    XSync(Dpy, False);
    for (int waited = 0; waited < MustComeMs && !relay.held; waited += 10)
        usleep(10000);
    ASSERT_TRUE(relay.held) << "no round trip after the put of the exposed window";
    ASSERT_EQ(WaitForPicture(win, run.w, run.h, want, MustComeMs), 0u) << "the put before the round trip";
    // The second one comes on the connection before the round trip's answer.
    XClearArea(Dpy, win, 0, 0, 0, 0, True);
    XSync(Dpy, False);
    relay.held = false;
    EXPECT_EQ(WaitForPicture(win, run.w, run.h, want, MustComeMs), 0u) << "the second exposure was not answered";
    StopRelay(relay);
    XDestroyWindow(Dpy, win);
}

// ---- Input -----------------------------------------------------------------------

struct InputCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<int> events;   // X event types; ButtonPress + n as button n
    bool ends;                 // with exit 0 after the last one, and not before
};

constexpr int ButtonEvent = 1000;
// Keys that come as system keys, as on Windows: a key with Alt held, F10.
constexpr int AltKey = 2000, F10Key = 2001;

void SendInput(Window win, int what)
{
    XEvent e = {};
    long mask = 0;
    if (what == KeyPress || what == AltKey || what == F10Key) {
        e.xkey.type = KeyPress;
        e.xkey.window = win;
        e.xkey.keycode = XKeysymToKeycode(Dpy, what == F10Key ? XK_F10 : XK_space);
        e.xkey.state = what == AltKey ? Mod1Mask : 0;
        mask = KeyPressMask;
    } else if (what == MotionNotify) {
        e.xmotion.type = MotionNotify;
        e.xmotion.window = win;
        e.xmotion.x = 100;
        e.xmotion.y = 100;
        mask = PointerMotionMask;
    } else if (what > ButtonEvent) {
        e.xbutton.type = ButtonPress;
        e.xbutton.window = win;
        e.xbutton.button = static_cast<unsigned>(what - ButtonEvent);
        mask = ButtonPressMask;
    } else {
        // The window manager's close.
        e.xclient.type = ClientMessage;
        e.xclient.window = win;
        e.xclient.message_type = XInternAtom(Dpy, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(Dpy, "WM_DELETE_WINDOW", False));
        mask = NoEventMask;
    }
    XSendEvent(Dpy, win, False, mask, &e);
    XSync(Dpy, False);
}

TEST_F(HackTest, OwnWindowEndsOnInput)
{
    const int Motion = MotionNotify, Key = KeyPress, Close = ClientMessage;
    const InputCase cases[] = {
        {"a key press", {}, {Key}, true},
        {"the left button", {}, {ButtonEvent + 1}, true},
        {"the right button", {}, {ButtonEvent + 3}, true},
        {"a wheel step", {}, {ButtonEvent + 5}, true},
        {"the middle button does not", {}, {ButtonEvent + 2}, false},
        {"system keys do not, a key after them does", {}, {AltKey, F10Key, Key}, true},
        {"four motions do not, the fifth does", {}, {Motion, Motion, Motion, Motion, Motion}, true},
        {"no mouse sensitivity: motions never", {"-no-mouse-sens"}, {Motion, Motion, Motion, Motion, Motion, Motion},
         false},
        {"no mouse sensitivity: a key still does", {"--no-mouse-sens"}, {Motion, Key}, true},
        {"the window manager's close", {}, {Close}, true},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        Hack& h = Start(c.options);
        const Window win = FindOwnWindow(h.pid, MustComeMs);
        ASSERT_NE(win, 0u) << "no window of the hack's own";
        char* name = nullptr;
        ASSERT_TRUE(XFetchName(Dpy, win, &name));
        EXPECT_STREQ(name, "Zentrix");
        XFree(name);
        XWindowAttributes a;
        XGetWindowAttributes(Dpy, win, &a);
        EXPECT_EQ(a.width, 800);
        EXPECT_EQ(a.height, 600);
        for (size_t i = 0; i < c.events.size(); ++i) {
            SendInput(win, c.events[i]);
            const bool last = i + 1 == c.events.size();
            if (last && c.ends) {
                const int status = WaitForExit(h, MustComeMs);
                ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "still running after the last input";
                EXPECT_EQ(WEXITSTATUS(status), 0);
            } else {
                ASSERT_TRUE(RunsAfterFrames(h, win, a.width, a.height, 3)) << "ended after input " << i + 1;
            }
        }
        StopHack(h);
    }
}

// Under -window-id the input belongs to XScreenSaver: a key press in that window
// does not reach the hack.
TEST_F(HackTest, ForeignWindowIgnoresInput)
{
    const Window win = MakeWindow(320, 240);
    Hack& h = Start({"-window-id", Hex(win)});
    ASSERT_TRUE(Draws(h, win, 320, 240));
    for (int what : {KeyPress, ButtonEvent + 1, MotionNotify, MotionNotify, MotionNotify, MotionNotify, MotionNotify})
        SendInput(win, what);
    EXPECT_TRUE(RunsAfterFrames(h, win, 320, 240, 3));
    XDestroyWindow(Dpy, win);
}
