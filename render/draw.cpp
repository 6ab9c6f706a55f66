// The drawing pass: rotation, shading, projection and plotting of CurrentCloud.
// Owns the pose, the view values and DirtyRect. Main thread only, inside a paint
// (the pass) or in the size handler (SetView).
#include <cmath>

#include "extended.h"
#include "render.h"
#include "seam.h"
#include "state.h"

float AngleX = 0.0f, AngleY = 0.0f, AngleZ = 0.0f;
float OffsetX = 0.0f, OffsetY = 0.0f, OffsetZ = 0.0f;
int32_t CenterX = 400, CenterY = 300;
float ScaleX = 0.0f, ScaleY = 0.0f;
Rect DirtyRect = {0, 0, 0, 0};

void ResetDrawing()
{
    AngleX = AngleY = AngleZ = 0.0f;
    OffsetX = OffsetY = OffsetZ = 0.0f;
    CenterX = 400;
    CenterY = 300;
    ScaleX = ScaleY = 0.0f;
    DirtyRect = {0, 0, 0, 0};
}

namespace {

// Sine and cosine of the three angles, each rounded to single; a turn of exactly
// 0 is skipped so that it leaves every bit of the point alone.
struct Turns {
    bool x, y, z;
    float sx, cx, sy, cy, sz, cz;
};

Turns CurrentTurns()
{
    Turns t = {};
    t.x = AngleX != 0.0f;
    t.y = AngleY != 0.0f;
    t.z = AngleZ != 0.0f;
    if (t.x) {
        t.sx = static_cast<float>(ExtSin(static_cast<Extended>(AngleX)));
        t.cx = static_cast<float>(ExtCos(static_cast<Extended>(AngleX)));
    }
    if (t.y) {
        t.sy = static_cast<float>(ExtSin(static_cast<Extended>(AngleY)));
        t.cy = static_cast<float>(ExtCos(static_cast<Extended>(AngleY)));
    }
    if (t.z) {
        t.sz = static_cast<float>(ExtSin(static_cast<Extended>(AngleZ)));
        t.cz = static_cast<float>(ExtCos(static_cast<Extended>(AngleZ)));
    }
    return t;
}

Point3 Rotate(const Turns& t, Point3 v)
{
    using L = Extended;
    if (t.x) {
        const float y = static_cast<float>(L(v.y) * t.cx - L(v.z) * t.sx);
        const float z = static_cast<float>(L(v.y) * t.sx + L(v.z) * t.cx);
        v.y = y;
        v.z = z;
    }
    if (t.y) {
        const float x = static_cast<float>(L(v.x) * t.cy + L(v.z) * t.sy);
        const float z = static_cast<float>(-L(v.x) * t.sy + L(v.z) * t.cy);
        v.x = x;
        v.z = z;
    }
    if (t.z) {
        const float x = static_cast<float>(L(v.x) * t.cz - L(v.y) * t.sz);
        const float y = static_cast<float>(L(v.x) * t.sz + L(v.y) * t.cz);
        v.x = x;
        v.y = y;
    }
    return v;
}

// Nearest integer, halves to even. Adding and taking away 1.5 * 2^63 makes the
// FPU round v to a whole number in its own mode (nearest, halves to even); the
// whole number then passes exactly through double, whose truncating conversion
// needs no switch of the x87 rounding mode (a slow control-word load per point).
// Good for |v| below 2^31, far beyond any screen.
int32_t RoundEven(Extended v)
{
    const Extended shift = 0x1.8p63L;
    const Extended whole = (v + shift) - shift;
    return static_cast<int32_t>(static_cast<double>(whole));
}

}  // namespace

Point3 RotatePoint(Point3 p)
{
    return Rotate(CurrentTurns(), p);
}

Colour ShadePoint(Point3 p)
{
    using L = Extended;
    const L dz = L(p.z) - 1.732L;
    const float d = static_cast<float>(ExtSqrt(L(p.x) * p.x + L(p.y) * p.y + dz * dz));
    // Truncated through double, which needs no switch of the x87 rounding mode.
    // That cannot carry the level across a whole number: 62 x d, d a single, is
    // either whole or at least 2^-40 away from it, except when d is below 2^-17,
    // and d is never below 6.7e-9 (no single lies nearer to 1.732).
    const L level = 255.0L - L(d) * 62.0L;
    const uint32_t g = level > 0.0L ? static_cast<uint32_t>(static_cast<double>(level)) : 0u;
    return g + 256u * g + 65536u * g;
}

bool ProjectPoint(Point3 p, ScreenPoint& s)
{
    using L = Extended;
    const float w = static_cast<float>(1.0L - (L(p.z) + OffsetZ) / 10.0L);
    if (w == 0.0f)
        return false;  // the eye's own depth: no position
    s.x = RoundEven((L(p.x) + OffsetX) / w * ScaleX) + CenterX;
    s.y = RoundEven((L(p.y) + OffsetY) / w * ScaleY) + CenterY;
    return true;
}

void PlotPoint(ScreenPoint s, Colour colour)
{
    const int32_t side = PreviewMode ? 1 : 3;
    const Rect square = {s.x, s.y, s.x + side, s.y + side};
    PlatformFillRect(square, colour);
    if (square.left < DirtyRect.left)
        DirtyRect.left = square.left;
    if (square.right > DirtyRect.right)
        DirtyRect.right = square.right;
    if (square.top < DirtyRect.top)
        DirtyRect.top = square.top;
    if (square.bottom > DirtyRect.bottom)
        DirtyRect.bottom = square.bottom;
}

void DrawCloud()
{
    // The angles hold still during a pass, so their sines and cosines are taken once.
    const Turns turns = CurrentTurns();
    ScreenPoint s = {0, 0};
    for (const Point3& p : CurrentCloud) {
        const Point3 r = Rotate(turns, p);
        const Colour colour = ShadePoint(r);
        // A point at the eye's depth has no position: it is left out rather than
        // drawn where the previous point went.
        if (ProjectPoint(r, s))
            PlotPoint(s, colour);
    }
}

void SetView(int32_t w, int32_t h)
{
    CenterX = w / 2;
    CenterY = h / 2;
    ScaleX = static_cast<float>(w / 8);
    ScaleY = static_cast<float>(h / 6);
}

void EraseDirtyRect()
{
    PlatformFillRect(DirtyRect, 0);
}

void ResetDirtyRect(int32_t w, int32_t h)
{
    DirtyRect = {w, h, 0, 0};
}
