// Spin and drift: turns the pose at the spin speeds and drifts it inside a box,
// bouncing off its edges with newly drawn spins. Owns the six speeds. Main thread
// only, called by RenderFrame.
#include <cmath>

#include "extended/extended.h"
#include "types/random.h"
#include "render/render.h"
#include "types/state.h"

float SpinX = 0.35f, SpinY = 0.25f, SpinZ = 0.0f;
float DriftX = 0.00093f, DriftY = 0.00111f, DriftZ = 0.0018f;

void ResetMotion()
{
    SpinX = 0.35f;
    SpinY = 0.25f;
    SpinZ = 0.0f;
    DriftX = 0.00093f;
    DriftY = 0.00111f;
    DriftZ = 0.0018f;
}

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

    AngleX = static_cast<float>(Pi * step * SpinX / 1000.0L + AngleX);
    AngleY = static_cast<float>(Pi * step * SpinY / 1000.0L + AngleY);
    // SpinZ is 0 and nothing changes it, so AngleZ keeps its start value.

    // The box is the screen. At depth 0 the view shows 4 units either side (ScaleX is
    // a width's eighth) and 3 up and down (ScaleY a height's sixth); at depth z a
    // unit is drawn 1 / (1 - z/10) as large, so the screen's side lies at 4 - z/2.5
    // and its top and bottom near 3 - z/3. The centre turns back half a unit inside
    // the sides and at the top and bottom, so the box widens as the cloud recedes.
    // In the plane (no Move3D) the box is 2.75 by 1.8, which keeps a figure of
    // about 1.2 units' reach wholly on the screen. The x and y edges follow the
    // depth as the previous frame left it.
    OffsetX = static_cast<float>(DriftX * step + OffsetX);
    if (OffsetX > 3.5L - L(OffsetZ) / 2.5L || (!Move3D && OffsetX > 2.75L)) {
        DriftX = -std::fabs(DriftX);
        SpinY = static_cast<float>(-DrawSpin());
    }
    if (OffsetX < L(OffsetZ) / 2.5L - 3.5L || (!Move3D && OffsetX < -2.75L)) {
        DriftX = std::fabs(DriftX);
        SpinY = static_cast<float>(DrawSpin());
    }

    OffsetY = static_cast<float>(DriftY * step + OffsetY);
    if (OffsetY > 3.0L - L(OffsetZ) / 3.0L || (!Move3D && OffsetY > 1.8L)) {
        DriftY = -std::fabs(DriftY);
        SpinX = static_cast<float>(-DrawSpin());
    }
    if (OffsetY < L(OffsetZ) / 3.0L - 3.0L || (!Move3D && OffsetY < -1.8L)) {
        DriftY = std::fabs(DriftY);
        SpinX = static_cast<float>(DrawSpin());
    }

    if (!Move3D)
        return;
    // From 4 units nearer (drawn 1.7 times as large, still well in front of the
    // eye at 10) to 10 farther (half as large).
    OffsetZ = static_cast<float>(DriftZ * step + OffsetZ);
    if (OffsetZ > 4.0f) {
        DriftZ = -std::fabs(DriftZ);
        SpinX = static_cast<float>(-DrawSpin());
        SpinY = static_cast<float>(-DrawSpin());
    }
    if (OffsetZ < -10.0f) {
        DriftZ = std::fabs(DriftZ);
        SpinX = static_cast<float>(DrawSpin());
        SpinY = static_cast<float>(DrawSpin());
    }
}
