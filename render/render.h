// Animation and rendering: the morph timeline and the three clouds, spin and drift,
// and the drawing pass (rotation, shading, projection, plotting) with the pose, the
// view values and DirtyRect. All state here is touched by the thread that owns the
// saver window, inside the paint of a frame or in its create and size handlers.
#pragma once

#include <cstdint>

#include "types/types.h"

// ---- Drawing pass ---------------------------------------------------------

struct ScreenPoint {
    int32_t x, y;
};

// Pose: radians and model units; 0 at start, moved only by the motion step.
extern float AngleX, AngleY, AngleZ;
extern float OffsetX, OffsetY, OffsetZ;

// View values, set from the client size; 400, 300, 0, 0 before the first size.
extern int32_t CenterX, CenterY;
extern float ScaleX, ScaleY;

// The side of a point's square in pixels; the preview's points are single pixels.
constexpr int32_t SquareSide = 3;

// Bounding rectangle of the squares plotted in the last frame; (0, 0, 0, 0) at start.
extern Rect DirtyRect;

// The squares that the last drawing pass plotted, in plotting order, each as the
// fill was given it (not clipped: erased through the same fill, it is clipped as it
// was when drawn). A pass plots at most CloudSize squares; none at start.
extern Rect PlottedSquares[CloudSize];
extern int32_t PlottedCount;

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
void ResetDirtyRect(int32_t w, int32_t h);

// ---- Spin and drift -------------------------------------------------------

extern float SpinX, SpinY, SpinZ;     // half-turns per second
extern float DriftX, DriftY, DriftZ;  // model units per millisecond

// Turns and drifts the pose by one frame of frameStep milliseconds.
void MoveStep(float frameStep);

// ---- Morph timeline -------------------------------------------------------

extern PointCloud SourceCloud, TargetCloud, CurrentCloud;
extern float MorphPercent;
extern bool MorphForward;
extern float HoldLeft;
extern int32_t HoldTime;
extern float LastFrameTick;  // a tick count held in single precision
extern float FrameStep;      // this frame's milliseconds, MinFrameStep to MaxFrameStep

// The clamp of a frame's step: a long stall moves the animation by at most the
// largest step, a short frame by at least the smallest.
constexpr float MinFrameStep = 10.0f, MaxFrameStep = 200.0f;

// A tick count as LastFrameTick holds it: rounded once to single precision.
float TickAsSingle(uint32_t tick);

// One frame: time step, morph step, motion step, drawing pass.
void RenderFrame();
// CurrentCloud from SourceCloud, TargetCloud and MorphPercent.
void BlendClouds();

// Each puts its own part of this module back to its start values: the pose, the
// view, DirtyRect and the plotted squares; the speeds; the clouds and the timeline. ResetRender does all
// three.
void ResetDrawing();
void ResetMotion();
void ResetTimeline();
void ResetRender();
