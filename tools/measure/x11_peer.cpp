// The X11 peer of the measuring tools (tools/measure-x11.sh): the plainest program
// a competent engineer would write for the hack's picture, 200 squares of 3 x 3
// pixels in different greys moving about the root window, one frame every 10 ms.
// Core Xlib, no buffer: per frame one XFillRectangles in black over the old
// squares, then one XSetForeground and XFillRectangles per grey level, one XFlush.
// With -squares 0 it is the floor: the same loop and flush, nothing drawn. Runs
// until it is killed. State: the squares, main thread only.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int Side = 3, FramePeriodMs = 10, MaxSquares = 200;

struct Square {
    int x, y, dx, dy;
};

long NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = MaxSquares;
    if (argc == 3 && std::strcmp(argv[1], "-squares") == 0)
        count = std::min(std::atoi(argv[2]), MaxSquares);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11-peer: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes a;
    XGetWindowAttributes(display, root, &a);
    const GC gc = XCreateGC(display, root, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
    XFillRectangle(display, root, gc, 0, 0, a.width, a.height);
    Square squares[MaxSquares];
    XRectangle old[MaxSquares], grey[MaxSquares];
    std::srand(9);
    const auto speed = [] { return (std::rand() % 2 + 1) * (std::rand() % 2 ? 1 : -1); };
    for (int i = 0; i < count; ++i) {
        squares[i] = {std::rand() % (a.width - Side), std::rand() % (a.height - Side), speed(), speed()};
        old[i] = {short(squares[i].x), short(squares[i].y), Side, Side};
    }
    int greyOf[MaxSquares], order[MaxSquares];
    for (long due = NowMs();; due += FramePeriodMs) {
        XSetForeground(display, gc, 0);
        XFillRectangles(display, root, gc, old, count);
        for (int i = 0; i < count; ++i) {
            Square& s = squares[i];
            if (s.x + s.dx < 0 || s.x + s.dx > a.width - Side)
                s.dx = -s.dx;
            if (s.y + s.dy < 0 || s.y + s.dy > a.height - Side)
                s.dy = -s.dy;
            s.x += s.dx;
            s.y += s.dy;
            old[i] = {short(s.x), short(s.y), Side, Side};
            // A grey from 40 to 255 that follows the square about the screen.
            greyOf[i] = 40 + 215 * (s.x + s.y) / (a.width + a.height);
            order[i] = i;
        }
        std::sort(order, order + count, [&](int p, int q) { return greyOf[p] < greyOf[q]; });
        for (int i = 0; i < count;) {
            const int level = greyOf[order[i]];
            int n = 0;
            for (; i < count && greyOf[order[i]] == level; ++i)
                grey[n++] = old[order[i]];
            XSetForeground(display, gc, static_cast<unsigned long>(level) * 0x010101u);
            XFillRectangles(display, root, gc, grey, n);
        }
        XFlush(display);
        const long wait = due + FramePeriodMs - NowMs();
        if (wait > 0) {
            const timespec t = {0, wait * 1000000};
            nanosleep(&t, nullptr);
        } else {
            due = NowMs() - FramePeriodMs;  // fell behind: no burst to catch up
        }
    }
}
