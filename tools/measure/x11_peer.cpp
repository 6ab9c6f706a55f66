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

#include "tools/measure/peer_squares.h"

namespace {

constexpr int FramePeriodMs = 10;

long NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = peer::Count;
    if (argc == 3 && std::strcmp(argv[1], "-squares") == 0)
        count = std::max(0, std::min(std::atoi(argv[2]), peer::Count));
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
    peer::Square squares[peer::Count];
    peer::Start(squares, a.width, a.height);
    XRectangle old[peer::Count], grey[peer::Count];
    for (int i = 0; i < count; ++i)
        old[i] = {short(squares[i].x), short(squares[i].y), peer::Side, peer::Side};
    int greyOf[peer::Count], order[peer::Count];
    for (long due = NowMs();; due += FramePeriodMs) {
        XSetForeground(display, gc, 0);
        XFillRectangles(display, root, gc, old, count);
        for (int i = 0; i < count; ++i) {
            peer::Square& s = squares[i];
            peer::Step(s, a.width, a.height);
            old[i] = {short(s.x), short(s.y), peer::Side, peer::Side};
            greyOf[i] = peer::Grey(s, a.width, a.height);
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
