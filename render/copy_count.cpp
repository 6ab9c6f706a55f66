// The copy counts of the hosts' measuring options. No state of its own; main thread.
#include "render/copy_count.h"

void CountCopy(CopyCount& count, const FrameCopy& copy)
{
    if (copy.everything) {
        ++count.whole;
        return;
    }
    uint64_t pixels = 0;
    for (int i = 0; i < copy.count; ++i)
        pixels += uint64_t(copy.rects[i].right - copy.rects[i].left) *
                  uint64_t(copy.rects[i].bottom - copy.rects[i].top);
    ++count.frames;
    count.copies += static_cast<uint64_t>(copy.count);
    count.filled += static_cast<uint64_t>(copy.erasedCount) + static_cast<uint64_t>(copy.drawnCount);
    count.pixels += pixels;
    count.most = pixels > count.most ? pixels : count.most;
}
