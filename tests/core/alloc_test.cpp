// A frame allocates nothing: every allocation of this program goes through the
// counting operator new below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/core/render_fixture.h"

namespace {
unsigned long Allocations = 0;
}

// These operators are the program's allocator, so malloc and free do pair up; the
// compiler, seeing both halves inlined, takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++Allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(Allocation, CounterSeesAllocations)
{
    const unsigned long before = Allocations;
    int* volatile p = new int(3);
    delete p;
    EXPECT_EQ(Allocations, before + 1);
}

TEST(Allocation, FramesAllocateNothing)
{
    struct Case { uint8_t move3d, unsort, preview; };
    for (const Case c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 1}}) {
        StartFresh();
        Shared.Move3D = c.move3d;
        Shared.UnSortPoints = c.unsort;
        Shared.PreviewMode = c.preview;
        CreateRun();
        const unsigned long before = Allocations;
        // Rests, morphs, morph ends with new figures, bounces and clamped steps.
        for (int frame = 0; frame < 5000; ++frame) {
            SoftRun.Step = static_cast<uint32_t>(frame * 7919 % 230);
            StepRun();
        }
        EXPECT_EQ(Allocations, before) << "move3d " << int(c.move3d) << " unsort " << int(c.unsort);
    }
}
