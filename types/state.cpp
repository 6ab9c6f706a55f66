// The shared settings flags, their table, the mode and the input rule. Main thread.
#include "types/state.h"

#include "types/dialog_ids.h"

SharedState Shared;

const SettingInfo Settings[SettingCount] = {
    {"ShowFPS", &Shared.ShowFPS, SharedState{}.ShowFPS, ZX_SHOW_FPS_BOX},
    {"UnSortPoints", &Shared.UnSortPoints, SharedState{}.UnSortPoints, ZX_UNSORT_POINTS_BOX},
    {"MouseSens", &Shared.MouseSens, SharedState{}.MouseSens, ZX_MOUSE_SENS_BOX},
    {"Move3D", &Shared.Move3D, SharedState{}.Move3D, ZX_MOVE3D_BOX},
};

namespace {

// A pointer that moves this many times ends the saver; a window that appears under
// the pointer gets a movement or two of its own from the system.
constexpr int32_t MovesThatEnd = 5;

}  // namespace

bool InputEndsSaver(SaverInput input)
{
    if (Shared.PreviewMode)
        return false;
    if (input != SaverInput::Motion)
        return true;
    if (Shared.MouseSens == 0)
        return false;
    ++Shared.MouseMoveCount;
    return Shared.MouseMoveCount >= MovesThatEnd;
}
