// The squares that the measuring tools' peers draw (x11_peer.cpp, timer_floor.cpp
// built with ZX_PEER): 200 of 3 x 3 pixels, each moving one or two pixels a frame
// on each axis and bouncing off the edges, in a grey that follows it about the
// screen. No state of its own.
#pragma once

#include <cstdlib>

namespace peer {

constexpr int Side = 3, Count = 200;

struct Square {
    int x, y, dx, dy;
};

// The same start on every run, anywhere in a view of w x h (both above Side).
inline void Start(Square* squares, int w, int h)
{
    std::srand(9);
    const auto speed = [] { return (std::rand() % 2 + 1) * (std::rand() % 2 ? 1 : -1); };
    for (int i = 0; i < Count; ++i) {
        const int x = std::rand() % (w - Side), y = std::rand() % (h - Side);
        squares[i] = Square{x, y, speed(), speed()};
    }
}

inline void Step(Square& s, int w, int h)
{
    if (s.x + s.dx < 0 || s.x + s.dx > w - Side)
        s.dx = -s.dx;
    if (s.y + s.dy < 0 || s.y + s.dy > h - Side)
        s.dy = -s.dy;
    s.x += s.dx;
    s.y += s.dy;
}

// From 40 to 255.
inline int Grey(const Square& s, int w, int h)
{
    return 40 + 215 * (s.x + s.y) / (w + h);
}

}  // namespace peer
