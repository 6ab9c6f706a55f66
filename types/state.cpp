// The shared settings flags, the mode and the input rule. Main thread.
#include "types/state.h"

SharedState Shared;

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
