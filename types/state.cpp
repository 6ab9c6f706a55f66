// The shared settings flags and the mode, with their start values.
#include "state.h"

uint8_t ShowFPS = 0;
uint8_t UnSortPoints = 0;
uint8_t MouseSens = 1;
uint8_t Move3D = 1;
bool PreviewMode = false;

void ResetSharedState()
{
    ShowFPS = 0;
    UnSortPoints = 0;
    MouseSens = 1;
    Move3D = 1;
    PreviewMode = false;
}
