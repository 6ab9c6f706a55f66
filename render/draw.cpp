// The drawing pass: rotation, shading, projection and plotting of CurrentCloud.
// Owns the pose, the view values, DirtyRect and the squares plotted. Main thread
// only, inside a paint (the pass) or in the size handler (SetView).
#include <cmath>
#include <cstring>

#include "extended/extended.h"
#include "render/render.h"
#include "render/host_link.h"
#include "render/pixels.h"
#include "types/state.h"
#include "extended/x87.h"

DrawingState Drawing;
Rect PlottedSquares[CloudSize];

namespace {

// The eye sits on the z axis this far in front of the plane z + OffsetZ = 0, the
// plane drawn at the view's scale: a point at depth z is 1 - z/10 times as far from
// the eye as that plane, and drawn as much larger (nearer points larger).
constexpr Extended EyeDistance = 10.0L;
// The brightest spot, on the viewer's side of the origin as far out as the figures
// reach (the cube's corners, sqrt 3 = 1.732): whatever a turning figure brings
// nearest to the viewer shows nearly white, its far side falls to about grey 40.
constexpr Extended BrightSpotZ = 1.732L;

// Sine and cosine of the three angles, each rounded to single; a turn of exactly
// 0 is skipped so that it leaves every bit of the point alone.
struct RotationTerms {
    bool x, y, z;
    float sx, cx, sy, cy, sz, cz;
};

RotationTerms CurrentTerms()
{
    RotationTerms t = {};
    t.x = Drawing.AngleX != 0.0f;
    t.y = Drawing.AngleY != 0.0f;
    t.z = Drawing.AngleZ != 0.0f;
    if (t.x) {
        t.sx = static_cast<float>(ExtSin(static_cast<Extended>(Drawing.AngleX)));
        t.cx = static_cast<float>(ExtCos(static_cast<Extended>(Drawing.AngleX)));
    }
    if (t.y) {
        t.sy = static_cast<float>(ExtSin(static_cast<Extended>(Drawing.AngleY)));
        t.cy = static_cast<float>(ExtCos(static_cast<Extended>(Drawing.AngleY)));
    }
    if (t.z) {
        t.sz = static_cast<float>(ExtSin(static_cast<Extended>(Drawing.AngleZ)));
        t.cz = static_cast<float>(ExtCos(static_cast<Extended>(Drawing.AngleZ)));
    }
    return t;
}

// XYOnly: the caller knows that x and y turn and z does not, as in every frame of
// the saver after its first, so the tests of the three are left out.
template <bool XYOnly = false>
Point3 Rotate(const RotationTerms& t, Point3 v)
{
    using L = Extended;
    if (XYOnly || t.x) {
        const float y = static_cast<float>(L(v.y) * t.cx - L(v.z) * t.sx);
        const float z = static_cast<float>(L(v.y) * t.sx + L(v.z) * t.cx);
        v.y = y;
        v.z = z;
    }
    if (XYOnly || t.y) {
        const float x = static_cast<float>(L(v.x) * t.cy + L(v.z) * t.sy);
        const float z = static_cast<float>(-L(v.x) * t.sy + L(v.z) * t.cy);
        v.x = x;
        v.z = z;
    }
    if (!XYOnly && t.z) {
        const float x = static_cast<float>(L(v.x) * t.cz - L(v.y) * t.sz);
        const float y = static_cast<float>(L(v.x) * t.sz + L(v.y) * t.cz);
        v.x = x;
        v.y = y;
    }
    return v;
}

}  // namespace

Point3 RotatePoint(Point3 p)
{
    return Rotate(CurrentTerms(), p);
}

Colour ShadePoint(Point3 p)
{
    using L = Extended;
    const L dz = L(p.z) - BrightSpotZ;
    const float d = static_cast<float>(ExtSqrt(L(p.x) * p.x + L(p.y) * p.y + dz * dz));
    // Truncated through double, which needs no switch of the x87 rounding mode.
    // That cannot carry the level across a whole number: 62 x d, d a single, is
    // either whole or at least 2^-40 away from it, except when d is below 2^-17,
    // and d is never below 6.7e-9 (no single lies nearer to BrightSpotZ).
    // The level keeps its sign in double (it is 0 or at least 2^-149 away from it),
    // so the test for black can be made there, where it is one instruction.
    const L level = 255.0L - L(d) * 62.0L;
    const double shown = static_cast<double>(level);
    const uint32_t g = static_cast<uint32_t>(shown > 0.0 ? shown : 0.0);
    return g + 256u * g + 65536u * g;
}

bool ProjectPoint(Point3 p, ScreenPoint& s)
{
    using L = Extended;
    const float w = static_cast<float>(1.0L - (L(p.z) + Drawing.OffsetZ) / EyeDistance);
    if (w == 0.0f)
        return false;  // the eye's own depth: no position
    // Nearest whole numbers, halves to even, at any precision.
    const L x = ExtRint((L(p.x) + Drawing.OffsetX) / w * Drawing.ScaleX);
    const L y = ExtRint((L(p.y) + Drawing.OffsetY) / w * Drawing.ScaleY);
    // Too far out to be drawn: a divisor tiny but not 0. Inside, the conversions
    // are exact.
    const L limit = CoordinateLimit;
    if (!(ExtFabs(x) < limit) || !(ExtFabs(y) < limit))
        return false;
    s.x = static_cast<int32_t>(x) + Drawing.CenterX;
    s.y = static_cast<int32_t>(y) + Drawing.CenterY;
    return true;
}

void PlotPoint(ScreenPoint s, Colour colour)
{
    const int32_t side = Shared.PreviewMode ? 1 : SquareSide;
    const Rect square = {s.x, s.y, s.x + side, s.y + side};
    FillPixels(Host.BackBuffer, square, SwapRedBlue(colour) | Host.PixelBits);
    // A pass plots at most CloudSize squares; a test's loose plots beyond are
    // drawn but not kept.
    if (Drawing.PlottedCount < CloudSize)
        PlottedSquares[Drawing.PlottedCount++] = square;
    if (square.left < Drawing.DirtyRect.left)
        Drawing.DirtyRect.left = square.left;
    if (square.right > Drawing.DirtyRect.right)
        Drawing.DirtyRect.right = square.right;
    if (square.top < Drawing.DirtyRect.top)
        Drawing.DirtyRect.top = square.top;
    if (square.bottom > Drawing.DirtyRect.bottom)
        Drawing.DirtyRect.bottom = square.bottom;
}

void DrawCloudByPoint()
{
    // The angles hold still during a pass, so their sines and cosines are taken once.
    const RotationTerms terms = CurrentTerms();
    ScreenPoint s = {0, 0};
    Drawing.PlottedCount = 0;
    for (const Point3& p : Timeline.CurrentCloud) {
        const Point3 r = Rotate(terms, p);
        const Colour colour = ShadePoint(r);
        // A point at the eye's depth has no position: it is left out rather than
        // drawn where the previous point went.
        if (ProjectPoint(r, s))
            PlotPoint(s, colour);
    }
}

namespace {

// The pass's loop, written for the fewest instructions: what is the same for every
// point is read once, the bounding rectangle grows in locals, the turns are known
// to the compiler when XYOnly. The steps and their roundings are those of
// RotatePoint, ShadePoint, ProjectPoint and PlotPoint. The fields of the square
// are stored one by one rather than packed in vector registers.
#if defined(__GNUC__) && !defined(__clang__)
#define ZX_FIELD_BY_FIELD __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define ZX_FIELD_BY_FIELD
#endif

template <bool XYOnly>
ZX_FIELD_BY_FIELD void DrawPoints(const RotationTerms& terms)
{
    using L = Extended;
    const L offsetX = Drawing.OffsetX, offsetY = Drawing.OffsetY, offsetZ = Drawing.OffsetZ;
    const L scaleX = Drawing.ScaleX, scaleY = Drawing.ScaleY;
    const int32_t centerX = Drawing.CenterX, centerY = Drawing.CenterY;
    const int32_t side = Shared.PreviewMode ? 1 : SquareSide;
    const PixelBuffer buffer = Host.BackBuffer;
    const uint32_t pixelBits = Host.PixelBits;
    Rect dirty = Drawing.DirtyRect;
    Rect* square = PlottedSquares;
    for (const Point3& p : Timeline.CurrentCloud) {
        const Point3 r = Rotate<XYOnly>(terms, p);
        const Colour colour = ShadePoint(r);
        const float w = static_cast<float>(1.0L - (L(r.z) + offsetZ) / EyeDistance);
        // Either zero: every bit but the sign clear.
        uint32_t wBits;
        std::memcpy(&wBits, &w, sizeof wBits);
        if ((wBits << 1) == 0)
            continue;
        int32_t x, y;
        if (!RoundToPixel((L(r.x) + offsetX) / w * scaleX, x) ||
            !RoundToPixel((L(r.y) + offsetY) / w * scaleY, y))
            continue;
        x += centerX;
        y += centerY;
        // The rectangle grows before the fill, so that nothing of it waits in
        // memory across the call.
        dirty.left = x < dirty.left ? x : dirty.left;
        dirty.top = y < dirty.top ? y : dirty.top;
        dirty.right = x + side > dirty.right ? x + side : dirty.right;
        dirty.bottom = y + side > dirty.bottom ? y + side : dirty.bottom;
        square->left = x;
        square->top = y;
        square->right = x + side;
        square->bottom = y + side;
        FillPixels(buffer, *square++, SwapRedBlue(colour) | pixelBits);
    }
    Drawing.DirtyRect = dirty;
    Drawing.PlottedCount = static_cast<int32_t>(square - PlottedSquares);
}

}  // namespace

void DrawCloud()
{
    const RotationTerms terms = CurrentTerms();
#ifndef __OPTIMIZE_SIZE__
    // Every frame of the saver after its first, in a loop of its own; a build for
    // size (Zentrix.scr) keeps the one loop.
    if (terms.x && terms.y && !terms.z) {
        DrawPoints<true>(terms);
        return;
    }
#endif
    DrawPoints<false>(terms);
}

void SetView(int32_t w, int32_t h)
{
    Drawing.CenterX = w / 2;
    Drawing.CenterY = h / 2;
    Drawing.ScaleX = static_cast<float>(w / 8);
    Drawing.ScaleY = static_cast<float>(h / 6);
}

void ErasePlottedSquares()
{
    for (int32_t i = 0; i < Drawing.PlottedCount; ++i)
        FillPixels(Host.BackBuffer, PlottedSquares[i], Host.PixelBits);
}

void TurnDirtyRectInsideOut(int32_t w, int32_t h)
{
    Drawing.DirtyRect = {w, h, 0, 0};
}
