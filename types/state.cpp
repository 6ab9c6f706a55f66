// The shared settings flags, their table, the mode and the input rule. Main thread.
#include "types/state.h"

SharedState Shared;

constexpr SettingInfo Settings[SettingCount] = {
    {"ShowFPS", &Shared.ShowFPS, SharedState{}.ShowFPS, "-fps", "-no-fps", "show the frame rate", "showfps",
     "Show the frame rate"},
    {"UnSortPoints", &Shared.UnSortPoints, SharedState{}.UnSortPoints, "-unsort-points", nullptr,
     "shuffle the points of every new figure", "unsort", "Shuffle the points (from the next figure)"},
    // The daemon ends the saver itself on input.
    {"MouseSens", &Shared.MouseSens, SharedState{}.MouseSens, nullptr, "-no-mouse-sens",
     "pointer movement does not end it (own window only)", nullptr,
     "Leave full screen when the mouse moves"},
    {"Move3D", &Shared.Move3D, SharedState{}.Move3D, nullptr, "-no-move3d", "the cloud does not drift in depth",
     "move3d", "Move in depth"},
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
    if (Shared.PreviewMode)
        return false;
    if (input != SaverInput::Motion)
        return true;
    if (Shared.MouseSens == 0)
        return false;
    ++Shared.MouseMoveCount;
    return Shared.MouseMoveCount >= MovesThatEnd;
}

namespace {

// Which buttons end the saver, by number (LeftButton ...); the middle button does
// not, as on Windows.
constexpr bool ButtonEnds[] = {false, true, false, true};
static_assert(sizeof ButtonEnds / sizeof ButtonEnds[0] == RightButton + 1, "a row for every button, none after");

}  // namespace

bool EventEndsSaver(const HostInput& input)
{
    switch (input.kind) {
    case InputKind::KeyDown:
        return !input.systemKey && InputEndsSaver(SaverInput::Key);
    case InputKind::ButtonDown:
        return input.button >= 0 && input.button <= RightButton && ButtonEnds[input.button] &&
               InputEndsSaver(SaverInput::Button);
    case InputKind::Wheel:
        return InputEndsSaver(SaverInput::Wheel);
    case InputKind::Move:
        return InputEndsSaver(SaverInput::Motion);
    case InputKind::KeyUp:
    case InputKind::ButtonUp:
        return false;
    }
    return false;
}
