// The monitor covers: while the full-screen saver runs, every monitor but the
// primary one (which the saver window covers) lies under a black topmost window of
// the saver's own that never takes the activation and whose input counts as the
// saver window's. The monitor list comes through a seam that tests replace.
// Main thread only.
#pragma once

#include <windows.h>

constexpr int MaxMonitors = 16;

// Monitors in screen coordinates; the primary one has its top left corner at (0, 0).
struct MonitorLayout {
    int count;
    int primary;  // index into monitors
    RECT monitors[MaxMonitors];
};

using MonitorLister = MonitorLayout (*)();
// The system's monitors; one of the screen's size where the system has no list.
MonitorLayout SystemMonitors();

// The covers and the monitor seam; the member initialisers are the start values.
struct CoverState {
    // The seam: SystemMonitors unless a test has put a fake layout in its place.
    MonitorLister List = SystemMonitors;
    // The covers up now, in the order of the layout's monitors.
    HWND Windows[MaxMonitors] = {};
    int Count = 0;
};
extern CoverState Covers;

extern const char CoverClassName[];  // "ZentrixCover"

// Full screen: a cover over every monitor of Covers.List() but the primary one,
// each just below the saver window. The preview makes none.
void CoverOtherMonitors();
// Destroys the covers; nothing when there are none.
void RemoveCovers();
// The display layout changed: the saver window takes the primary monitor's new
// size, and the covers go over the new layout.
void FollowDisplayLayout();

