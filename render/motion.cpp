// Spin and drift: turns the pose at the spin speeds and drifts it inside a box,
// bouncing off its edges with newly drawn spins. Owns the six speeds. Main thread
// only, called by RenderFrame.
#include <cmath>

#include "extended/extended.h"
#include "types/random.h"
#include "render/render.h"
#include "types/state.h"

MotionState Motion;

namespace {

using L = Extended;

// A new spin size, at least 0.25 and below 7/12 half-turns per second.
L DrawSpin()
{
    return L(RandomReal()) / 3.0L + 0.25L;
}

}  // namespace

void MoveStep(float frameStep)
{
    const L step = frameStep;

    Drawing.AngleX = static_cast<float>(Pi * step * Motion.SpinX / 1000.0L + Drawing.AngleX);
    Drawing.AngleY = static_cast<float>(Pi * step * Motion.SpinY / 1000.0L + Drawing.AngleY);
    // SpinZ is 0 and nothing changes it, so AngleZ keeps its start value.

    // The box is the screen. At depth 0 the view shows 4 units either side (ScaleX is
    // a width's eighth) and 3 up and down (ScaleY a height's sixth); at depth z a
    // unit is drawn 1 / (1 - z/10) as large, so the screen's side lies at 4 - z/2.5
    // and its top and bottom near 3 - z/3. The centre turns back half a unit inside
    // the sides and at the top and bottom, so the box widens as the cloud recedes.
    // In the plane (no Move3D) the box is 2.75 by 1.8, which keeps a figure of
    // about 1.2 units' reach wholly on the screen. The x and y edges follow the
    // depth as the previous frame left it.
    Drawing.OffsetX = static_cast<float>(Motion.DriftX * step + Drawing.OffsetX);
    if (Drawing.OffsetX > 3.5L - L(Drawing.OffsetZ) / 2.5L || (!Shared.Move3D && Drawing.OffsetX > 2.75L)) {
        Motion.DriftX = -std::fabs(Motion.DriftX);
        Motion.SpinY = static_cast<float>(-DrawSpin());
    }
    if (Drawing.OffsetX < L(Drawing.OffsetZ) / 2.5L - 3.5L || (!Shared.Move3D && Drawing.OffsetX < -2.75L)) {
        Motion.DriftX = std::fabs(Motion.DriftX);
        Motion.SpinY = static_cast<float>(DrawSpin());
    }

    Drawing.OffsetY = static_cast<float>(Motion.DriftY * step + Drawing.OffsetY);
    if (Drawing.OffsetY > 3.0L - L(Drawing.OffsetZ) / 3.0L || (!Shared.Move3D && Drawing.OffsetY > 1.8L)) {
        Motion.DriftY = -std::fabs(Motion.DriftY);
        Motion.SpinX = static_cast<float>(-DrawSpin());
    }
    if (Drawing.OffsetY < L(Drawing.OffsetZ) / 3.0L - 3.0L || (!Shared.Move3D && Drawing.OffsetY < -1.8L)) {
        Motion.DriftY = std::fabs(Motion.DriftY);
        Motion.SpinX = static_cast<float>(DrawSpin());
    }

    if (!Shared.Move3D)
        return;
    // From 4 units nearer (drawn 1.7 times as large, still well in front of the
    // eye at 10) to 10 farther (half as large).
    Drawing.OffsetZ = static_cast<float>(Motion.DriftZ * step + Drawing.OffsetZ);
    if (Drawing.OffsetZ > 4.0f) {
        Motion.DriftZ = -std::fabs(Motion.DriftZ);
        Motion.SpinX = static_cast<float>(-DrawSpin());
        Motion.SpinY = static_cast<float>(-DrawSpin());
    }
    if (Drawing.OffsetZ < -10.0f) {
        Motion.DriftZ = std::fabs(Motion.DriftZ);
        Motion.SpinX = static_cast<float>(DrawSpin());
        Motion.SpinY = static_cast<float>(DrawSpin());
    }
}
