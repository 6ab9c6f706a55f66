// The saver state that the portable core shares with the host: the four settings
// flags and the mode. Window and drawing-object variables belong to the host.
// Owned by the main thread; written before the saver window exists.
#pragma once

#include <cstdint>

// One byte each, 0 (off) or 1 (on); the registry value names are the same.
extern uint8_t ShowFPS;       // start 0: draw the frame-rate overlay
extern uint8_t UnSortPoints;  // start 0: shuffle the points of every new figure
extern uint8_t MouseSens;     // start 1: mouse movement ends the saver
extern uint8_t Move3D;        // start 1: the cloud also drifts in depth

// True when the saver draws into the display settings' preview window.
extern bool PreviewMode;

// Puts every variable above back to its start value.
void ResetSharedState();
