// The shared settings flags, their table, the mode and the input rule. Main thread.
#include "types/state.h"

#include "types/dialog_ids.h"

uint8_t ShowFPS = 0;
uint8_t UnSortPoints = 0;
uint8_t MouseSens = 1;
uint8_t Move3D = 1;
bool PreviewMode = false;
int32_t MouseMoveCount = 0;

const SettingInfo Settings[SettingCount] = {
    {"ShowFPS", &ShowFPS, 0, ZX_SHOW_FPS_BOX},
    {"UnSortPoints", &UnSortPoints, 0, ZX_UNSORT_POINTS_BOX},
    {"MouseSens", &MouseSens, 1, ZX_MOUSE_SENS_BOX},
    {"Move3D", &Move3D, 1, ZX_MOVE3D_BOX},
};

namespace {

// A pointer that moves this many times ends the saver; a window that appears under
// the pointer gets a movement or two of its own from the system.
constexpr int32_t MovesThatEnd = 5;

}  // namespace

bool InputEndsSaver(SaverInput input)
{
    if (PreviewMode)
        return false;
    if (input != SaverInput::Motion)
        return true;
    if (MouseSens == 0)
        return false;
    ++MouseMoveCount;
    return MouseMoveCount >= MovesThatEnd;
}

void ResetSharedState()
{
    for (const SettingInfo& s : Settings)
        *s.flag = s.onByDefault;
    PreviewMode = false;
    MouseMoveCount = 0;
}
