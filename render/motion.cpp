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

constexpr L Pi = 3.141592653589793238462643383279502884L;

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

    // The x and y edges follow the depth as the previous frame left it.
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
