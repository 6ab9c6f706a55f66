// The drawing pass: rotation, shading, projection and plotting of CurrentCloud.
// Owns the pose, the view values, DirtyRect and the squares plotted with their
// corners in the buffer. Main thread
// only, inside a paint (the pass) or in the size handler (SetView).
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "extended/extended.h"
#include "render/render.h"
#include "render/host_link.h"
#include "render/pixels.h"
#include "types/state.h"
#include "extended/x87.h"

DrawingState Drawing;
Rect PlottedSquares[CloudSize];

namespace {

// For each square of PlottedSquares, its top left pixel in Drawing.PlottedIn where
// the pass wrote it whole there without clipping; null where it went through the
// clipping fill. The erase writes those squares again from here, without the
// bounds and the address taken once more.
uint32_t* PlottedCorners[CloudSize];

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
    Drawing.PointsKept = false;  // its squares' pixels are not in LastPoints
    const Rect square = {s.x, s.y, s.x + side, s.y + side};
    FillPixels(Host.BackBuffer, square, SwapRedBlue(colour) | Host.PixelBits);
    // A pass plots at most CloudSize squares; a test's loose plots beyond are
    // drawn but not kept.
    if (Drawing.PlottedCount < CloudSize) {
        PlottedCorners[Drawing.PlottedCount] = nullptr;
        PlottedSquares[Drawing.PlottedCount++] = square;
    }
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

// The pass in two loops, written for the fewest instructions: the first turns,
// shades and projects, in the x87 unit, and keeps each point's rounded position
// and pixel; the second, in the integer unit with its registers all free, places
// the squares, grows the bounding rectangle and fills. What is the same for every
// point is read once, the turns are known to the compiler when XYOnly. The steps
// and their roundings are those of RotatePoint, ShadePoint, ProjectPoint and
// PlotPoint.

// A point as the first loop leaves it: its position rounded and moved to the
// view's centre in unsigned arithmetic, which wraps (the position not yet checked
// against CoordinateLimit); its pixel twice.
struct Projected {
    int32_t x, y;
    uint64_t pair;
};

// The grey level of ShadePoint from the level in double, truncated: the SSE unit's
// truncation gives a negative number for a level at or below -1, the integer
// indefinite (negative too) for one beyond the integer's range, and 0 for one
// between: what is not above 0 is black, as in ShadePoint.
inline uint64_t GreyLevel(double shown)
{
#if defined(__x86_64__)
    const int64_t t = _mm_cvttsd_si64(_mm_set_sd(shown));
    return static_cast<uint64_t>(t > 0 ? t : 0);
#elif defined(__SSE2__)
    const int32_t t = _mm_cvttsd_si32(_mm_set_sd(shown));
    return static_cast<uint32_t>(t > 0 ? t : 0);
#else
    return static_cast<uint32_t>(shown > 0.0 ? shown : 0.0);
#endif
}

template <bool XYOnly>
ZX_FIELD_BY_FIELD int32_t ProjectPoints(const RotationTerms& terms, Projected* out)
{
    using L = Extended;
    // Singles, widened where they are used: each sum or product then takes its
    // operand from memory in its single form, the same value.
    const float offsetX = Drawing.OffsetX, offsetY = Drawing.OffsetY, offsetZ = Drawing.OffsetZ;
    const float scaleX = Drawing.ScaleX, scaleY = Drawing.ScaleY;
    const uint32_t centerX = static_cast<uint32_t>(Drawing.CenterX), centerY = static_cast<uint32_t>(Drawing.CenterY);
    // A grey's three bytes are alike, so its colour value is its pixel: the level
    // times this is two pixels side by side.
    constexpr uint64_t GreyPair = 0x0001010100010101ull;
    const uint64_t bitsPair = Host.PixelBits * 0x100000001ull;
    Projected* next = out;
    for (const Point3& p : Timeline.CurrentCloud) {
        const Point3 r = Rotate<XYOnly>(terms, p);
        // ShadePoint's steps, to the level in double.
        const L dz = L(r.z) - BrightSpotZ;
        const float d = static_cast<float>(ExtSqrt(L(r.x) * r.x + L(r.y) * r.y + dz * dz));
        const double shown = static_cast<double>(255.0L - L(d) * 62.0L);
        // At the eye's depth (w 0) the quotients are infinite or not a number,
        // which round to the integer indefinite: the second loop turns the point
        // away with those too far out.
        const float w = static_cast<float>(1.0L - (L(r.z) + L(offsetZ)) / EyeDistance);
        RoundToPixelStore((L(r.x) + L(offsetX)) / L(w) * L(scaleX), next->x);
        RoundToPixelStore((L(r.y) + L(offsetY)) / L(w) * L(scaleY), next->y);
        next->x = static_cast<int32_t>(static_cast<uint32_t>(next->x) + centerX);
        next->y = static_cast<int32_t>(static_cast<uint32_t>(next->y) + centerY);
        next->pair = GreyLevel(shown) * GreyPair | bitsPair;
        ++next;
    }
    return static_cast<int32_t>(next - out);
}

// The squares' side a constant: the full screen's or the preview's.
template <int32_t Side>
ZX_FIELD_BY_FIELD void PlotProjected(const Projected* points, int32_t count)
{
    const PixelBuffer buffer = Host.BackBuffer;
    const size_t stride = static_cast<size_t>(buffer.stride);
    // The corners of the squares that lie wholly inside, compared unsigned: below
    // these, the inline fill of FillPixels (none in the preview, whose squares are
    // single pixels, nor in a buffer narrower or lower than a square).
    constexpr bool whole = Side == SquareSide;
    static_assert(SquareSide == 3, "FillSquarePixels fills 3 x 3 pixels");
    const uint32_t insideX = whole && buffer.width >= Side ? uint32_t(buffer.width - Side + 1) : 0u;
    const uint32_t insideY = whole && buffer.height >= Side ? uint32_t(buffer.height - Side + 1) : 0u;
    Rect dirty = Drawing.DirtyRect;
    Rect* square = PlottedSquares;
    uint32_t** corner = PlottedCorners;
    const auto place = [&](int32_t x, int32_t y) {
        dirty.left = x < dirty.left ? x : dirty.left;
        dirty.top = y < dirty.top ? y : dirty.top;
        dirty.right = x + Side > dirty.right ? x + Side : dirty.right;
        dirty.bottom = y + Side > dirty.bottom ? y + Side : dirty.bottom;
        square->left = x;
        square->top = y;
        square->right = x + Side;
        square->bottom = y + Side;
    };
    for (const Projected* p = points; p != points + count; ++p) {
        // A corner found inside lies within CoordinateLimit of the centre whatever
        // the position was (the view is narrower than that, see CoordinateLimit),
        // so only the rest are checked.
        const uint32_t x = static_cast<uint32_t>(p->x), y = static_cast<uint32_t>(p->y);
        if (x < insideX && y < insideY) {
            place(int32_t(x), int32_t(y));
            *corner = buffer.pixels + y * stride + x;
            FillSquarePixels(*corner, stride, p->pair);
        } else {
            if (!IsNearCentre(static_cast<int32_t>(x - uint32_t(Drawing.CenterX))) ||
                !IsNearCentre(static_cast<int32_t>(y - uint32_t(Drawing.CenterY))))
                continue;
            place(int32_t(x), int32_t(y));
            FillClippedPixelsInline(buffer.pixels, buffer.width, buffer.height, buffer.stride, *square,
                                    static_cast<uint32_t>(p->pair));
            *corner = nullptr;
        }
        ++square;
        ++corner;
    }
    Drawing.DirtyRect = dirty;
    Drawing.PlottedCount = static_cast<int32_t>(square - PlottedSquares);
    Drawing.PlottedIn = buffer;
}

// The last pass's points as its first loop left them, kept (rather than on the
// stack, at no cost to the pass) for the pixels of its squares (PlottedPixels).
Projected LastPoints[CloudSize];
int32_t LastPointCount = 0;

template <bool XYOnly>
void DrawPoints(const RotationTerms& terms)
{
    LastPointCount = ProjectPoints<XYOnly>(terms, LastPoints);
    Drawing.PointsKept = true;
    if (Shared.PreviewMode)
        PlotProjected<1>(LastPoints, LastPointCount);
    else
        PlotProjected<SquareSide>(LastPoints, LastPointCount);
}

}  // namespace

int32_t PlottedPixels(uint32_t* pixels)
{
    if (!Drawing.PointsKept)
        return -1;
    // The second loop's test: a point inside the buffer lies near the centre too, so
    // the points it plotted are those near the centre, in their order.
    int32_t count = 0;
    for (int32_t i = 0; i < LastPointCount; ++i) {
        const Projected& p = LastPoints[i];
        if (IsNearCentre(static_cast<int32_t>(static_cast<uint32_t>(p.x) - uint32_t(Drawing.CenterX))) &&
            IsNearCentre(static_cast<int32_t>(static_cast<uint32_t>(p.y) - uint32_t(Drawing.CenterY))))
            pixels[count++] = static_cast<uint32_t>(p.pair);
    }
    return count == Drawing.PlottedCount ? count : -1;
}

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
    const PixelBuffer buffer = Host.BackBuffer;
    const uint32_t black = Host.PixelBits;
    const int32_t count = Drawing.PlottedCount;
    const PixelBuffer& drawn = Drawing.PlottedIn;
    // The corners hold only in the buffer they were taken in, at the same size and
    // stride: after a new buffer each square is filled as given, clipped anew.
    if (buffer.pixels != drawn.pixels || buffer.width != drawn.width || buffer.height != drawn.height ||
        buffer.stride != drawn.stride) {
        for (int32_t i = 0; i < count; ++i)
            FillPixels(buffer, PlottedSquares[i], black);
        return;
    }
    const uint64_t blackPair = black * 0x100000001ull;
    for (int32_t i = 0; i < count; ++i) {
        if (PlottedCorners[i] != nullptr)
            FillSquarePixels(PlottedCorners[i], buffer.stride, blackPair);
        else
            FillClippedPixels(buffer.pixels, buffer.width, buffer.height, buffer.stride, PlottedSquares[i], black);
    }
}

void TurnDirtyRectInsideOut(int32_t w, int32_t h)
{
    Drawing.DirtyRect = {w, h, 0, 0};
}
