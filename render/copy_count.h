// The copy counts of the hosts' measuring options: what the frames copied to the
// window, counted in one place for every host. Its own unit, which a host links only
// where it counts (Zentrix.scr does not; its measuring twin does). The caller owns
// the count. Main thread.
#pragma once

#include <cstdint>

#include "render/frame.h"

struct CopyCount {
    // The frames that copied everything, and those that copied only their changes
    // with their copies, their pixels and the most pixels of one of them, and the
    // squares they filled (CopyForm::Fills).
    uint64_t whole = 0;
    uint64_t frames = 0, copies = 0, pixels = 0, most = 0;
    uint64_t filled = 0;
};

// Adds one frame's copy to count.
void CountCopy(CopyCount& count, const FrameCopy& copy);
