// The shared settings flags, their table, the mode and the input rule. Main thread.
#include "types/state.h"

uint8_t ShowFPS = 0;
uint8_t UnSortPoints = 0;
uint8_t MouseSens = 1;
uint8_t Move3D = 1;
bool PreviewMode = false;
int32_t MouseMoveCount = 0;

constexpr SettingInfo Settings[SettingCount] = {
    {"ShowFPS", &ShowFPS, 0, "-fps", "-no-fps", "show the frame rate", "showfps",
     "Show the frame rate"},
    {"UnSortPoints", &UnSortPoints, 0, "-unsort-points", nullptr,
     "shuffle the points of every new figure", "unsort", "Shuffle the points (from the next figure)"},
    // The daemon ends the saver itself on input.
    {"MouseSens", &MouseSens, 1, nullptr, "-no-mouse-sens",
     "pointer movement does not end it (own window only)", nullptr,
     "Leave full screen when the mouse moves"},
    {"Move3D", &Move3D, 1, nullptr, "-no-move3d", "the cloud does not drift in depth", "move3d",
     "Move in depth"},
};
// A row left out would be a row of zeros at the end.
static_assert(Settings[SettingCount - 1].name != nullptr, "a row for every setting");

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
