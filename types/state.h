// The saver state that the portable core shares with the hosts: the settings flags
// with their one table, the mode, and the input rule that every host's
// window follows. Window and drawing-object variables belong to the hosts.
// Owned by the main thread; the flags are written before the saver window exists.
#pragma once

#include <cstdint>
#include <iterator>

// The shared state with its start values, the only place they are written: a
// fresh process starts from them and ResetCore puts them back with one assignment.
struct SharedState {
    // One byte each, 0 (off) or 1 (on); the registry value names are the same.
    uint8_t ShowFPS = 0;       // draw the frame-rate overlay
    uint8_t UnSortPoints = 0;  // shuffle the points of every new figure
    uint8_t MouseSens = 1;     // mouse movement ends the saver
    uint8_t Move3D = 1;        // the cloud also drifts in depth
    // True when the saver draws into the display settings' preview window.
    bool PreviewMode = false;
    // Pointer movements seen since the start or the last refused close.
    int32_t MouseMoveCount = 0;
};
extern SharedState Shared;

// What every host needs to know of a setting. The settings dialog's check boxes
// follow the table's order (types/dialog_ids.h).
struct SettingInfo {
    const char* name;       // the registry value, and the flag's own name
    uint8_t* flag;
    uint8_t onByDefault;  // the flag's start value in SharedState
    // The hack's options that turn it on and off (each also with two dashes), null
    // where it has none, and what they do, for its usage.
    const char* hackOn;
    const char* hackOff;
    const char* hackHelp;
    // Its boolean in the hack's XML, null where XScreenSaver's settings leave it out.
    const char* xmlId;
    const char* pageLabel;  // the page's check box
};
// In the order in which the store reads and writes them.
inline constexpr SettingInfo Settings[] = {
    {"ShowFPS", &Shared.ShowFPS, SharedState{}.ShowFPS, "-fps", "-no-fps", "show the frame rate", "showfps",
     "Show the frame rate"},
    {"UnSortPoints", &Shared.UnSortPoints, SharedState{}.UnSortPoints, "-unsort-points", nullptr,
     "shuffle the points of every new figure", "unsort", "Shuffle the points (from the next figure)"},
    // The daemon ends the saver itself on input.
    {"MouseSens", &Shared.MouseSens, SharedState{}.MouseSens, nullptr, "-no-mouse-sens",
     "pointer movement does not end it", nullptr,
     "Leave full screen when the mouse moves"},
    {"Move3D", &Shared.Move3D, SharedState{}.Move3D, nullptr, "-no-move3d", "the cloud does not drift in depth",
     "move3d", "Move in depth"},
};
constexpr int SettingCount = static_cast<int>(std::size(Settings));

// What a saver window receives from the user, as far as the exit rules care.
enum class SaverInput { Key, Button, Wheel, Motion };

// Whether this input asks the saver to close: never in the preview; a key, a left or
// right button or a wheel turn always; a pointer movement only with MouseSens on,
// and then only from the fifth one on (it counts them in MouseMoveCount).
bool InputEndsSaver(SaverInput input);

// A user's input as a host receives it, in the one form that every host maps its
// events to.
enum class InputKind { KeyDown, KeyUp, ButtonDown, ButtonUp, Wheel, Move };
// Mouse buttons by number, as X counts them; a host numbers any
// further buttons after these.
constexpr int LeftButton = 1, MiddleButton = 2, RightButton = 3;
struct HostInput {
    InputKind kind;
    int button = 0;          // ButtonDown and ButtonUp
    bool systemKey = false;  // KeyDown and KeyUp: it came as a system key (Alt held, F10)
};
// The mapping of every host to the input rule: a key pressed that is no system key, a
// left or right button pressed, a wheel turn, a movement (counted by messages, never
// by distance) go to InputEndsSaver; releases, the middle button, other buttons and
// system keys end nothing.
bool EventEndsSaver(const HostInput& input);
