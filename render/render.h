// Animation and rendering: the morph timeline and the three clouds, spin and drift,
// and the drawing pass (rotation, shading, projection, plotting) with the pose, the
// view values and DirtyRect. All state here is touched by the thread that owns the
// saver window, inside the paint of a frame or in its create and size handlers.
#pragma once

#include <cstdint>

#include "render/pixels.h"
#include "types/types.h"

// ---- Drawing pass ---------------------------------------------------------

// A loop of the frame whose fields are stored one by one: GCC's vectoriser would
// pack neighbouring stores into vector registers, at more instructions than it
// saves.
#if defined(__GNUC__) && !defined(__clang__)
#define ZX_FIELD_BY_FIELD __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define ZX_FIELD_BY_FIELD
#endif

struct ScreenPoint {
    int32_t x, y;
};

// The side of a point's square in pixels; the preview's points are single pixels.
constexpr int32_t SquareSide = 3;

// Each module's state is one record whose member initialisers are its start
// values, the only place they are written: a fresh process starts from them, and
// ResetCore puts each module back with one assignment.
struct DrawingState {
    // Pose: radians and model units, moved only by the motion step.
    float AngleX = 0.0f, AngleY = 0.0f, AngleZ = 0.0f;
    float OffsetX = 0.0f, OffsetY = 0.0f, OffsetZ = 0.0f;
    // View values, set from the client size; these until the first size.
    int32_t CenterX = 400, CenterY = 300;
    float ScaleX = 0.0f, ScaleY = 0.0f;
    // Bounding rectangle of the squares plotted in the last frame.
    Rect DirtyRect = {0, 0, 0, 0};
    // How many squares the last drawing pass plotted (PlottedSquares).
    int32_t PlottedCount = 0;
    // The buffer that the last pass drew into, as it was then: where the corners
    // it kept (PlottedCorners) lie.
    PixelBuffer PlottedIn = {nullptr, 0, 0, 0};
    // Whether the last squares were plotted by DrawCloud's pass, which keeps their
    // points (PlottedPixels), rather than by PlotPoint.
    bool PointsKept = false;
};
extern DrawingState Drawing;

// The squares that the last drawing pass plotted, in plotting order, each as the
// fill was given it (not clipped: erased through the same fill, it is clipped as it
// was when drawn). A pass plots at most CloudSize squares. Only the first
// Drawing.PlottedCount mean anything, so the array needs no start value of its own.
extern Rect PlottedSquares[CloudSize];

// The pixel of each square of PlottedSquares, in their order, into pixels
// (CloudSize of them): their number, or -1 where PlotPoint plotted them.
int32_t PlottedPixels(uint32_t* pixels);

Point3 RotatePoint(Point3 p);
Colour ShadePoint(Point3 p);
// Leaves s untouched when the point has no position on the screen: its depth
// divisor is exactly 0, or so near 0 that a coordinate would lie CoordinateLimit
// (2^30) or more from the centre. Returns whether it wrote s.
bool ProjectPoint(Point3 p, ScreenPoint& s);
void PlotPoint(ScreenPoint s, Colour colour);
// The pass over the 200 points of CurrentCloud, in index order: each point rotated,
// shaded, projected and plotted, left out when it has no position.
void DrawCloud();
// The same pass one point at a time through the four steps above: the plain form
// that DrawCloud must match bit for bit (tests).
void DrawCloudByPoint();

// The view values for a client area of width w and height h (W div 2, H div 2,
// W div 8, H div 6).
void SetView(int32_t w, int32_t h);
// The first steps of a paint: fill each square the last pass plotted with black,
// then turn DirtyRect inside out over the client area (w, h, 0, 0). Only squares
// are ever drawn into the buffer below the overlay, so this leaves it as black as
// filling their whole bounding rectangle would, at a cost that does not grow with
// the screen.
void ErasePlottedSquares();
void TurnDirtyRectInsideOut(int32_t w, int32_t h);

// ---- Spin and drift -------------------------------------------------------

struct MotionState {
    float SpinX = 0.35f, SpinY = 0.25f, SpinZ = 0.0f;              // half-turns per second
    float DriftX = 0.00093f, DriftY = 0.00111f, DriftZ = 0.0018f;  // model units per millisecond
};
extern MotionState Motion;

// Turns and drifts the pose by one frame of frameStep milliseconds.
void MoveStep(float frameStep);

// ---- Morph timeline -------------------------------------------------------

struct TimelineState {
    PointCloud SourceCloud = {}, TargetCloud = {}, CurrentCloud = {};
    float MorphPercent = 0.0f;
    bool MorphForward = false;
    float HoldLeft = 0.0f;
    // The rest after each morph, in milliseconds; never changed, so a constant of the
    // record, which keeps the clouds' zeros out of the file.
    static constexpr int32_t HoldTime = 2000;
    float LastFrameTick = 0.0f;  // a tick count held in single precision
    float FrameStep = 0.0f;      // this frame's milliseconds, MinFrameStep to MaxFrameStep
};
extern TimelineState Timeline;

// The clamp of a frame's step: a long stall moves the animation by at most the
// largest step, a short frame by at least the smallest.
constexpr float MinFrameStep = 10.0f, MaxFrameStep = 200.0f;

// A tick count as LastFrameTick holds it: rounded once to single precision.
float TickAsSingle(uint32_t tick);

// One frame: time step, morph step, motion step, drawing pass.
void RenderFrame();
// CurrentCloud from SourceCloud, TargetCloud and MorphPercent.
void BlendClouds();

