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
