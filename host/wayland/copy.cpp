// The copy: the core's back buffer, and each cover's wl_shm buffers in one
// shared-memory file. The cloud's cover has two, taken in turn and never while the
// compositor holds one; each remembers what changed since its last copy, so that a
// frame copies into it only that, and damages only what this frame changed. Owns
// the back buffer. Main thread.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "host/wayland/wayland.h"
#include "render/frame.h"

namespace {

uint32_t* Back = nullptr;

constexpr uint32_t BytesPerPixel = 4;

void OnRelease(void* data, wl_buffer*)
{
    static_cast<ShmBuffer*>(data)->busy = false;
}
const wl_buffer_listener BufferListener = {OnRelease};

void OnFrameDone(void* data, wl_callback* callback, uint32_t)
{
    Cover& c = *static_cast<Cover*>(data);
    wl_callback_destroy(callback);
    c.frame = nullptr;
}
const wl_callback_listener FrameListener = {OnFrameDone};

ShmBuffer* FreeBuffer(Cover& c)
{
    for (int i = 0; i < c.memory.count; ++i)
        if (!c.memory.buffers[i].busy)
            return &c.memory.buffers[i];
    return nullptr;
}

// Rows of r from the back buffer into b.
void CopyRect(const BufferSet& m, ShmBuffer& b, const Rect& r)
{
    const size_t stride = static_cast<size_t>(m.width);
    const size_t n = static_cast<size_t>(r.right - r.left) * BytesPerPixel;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(r.left);
        std::memcpy(b.pixels + at, Back + at, n);
    }
}

void Attach(Cover& c, ShmBuffer& b)
{
    wl_surface_attach(c.surface, b.buffer, 0, 0);
    b.busy = true;
}

}  // namespace

bool MakeBuffers(Cover& c, int32_t width, int32_t height, int count)
{
    ReleaseBuffers(c);
    BufferSet& m = c.memory;
    const size_t stride = static_cast<size_t>(width) * BytesPerPixel;
    const size_t one = stride * static_cast<size_t>(height);
    m.size = one * static_cast<size_t>(count);
    // Zero-filled: black, XRGB8888 being the core's 0x00rrggbb.
    m.fd = memfd_create("zentrix-wayland", MFD_CLOEXEC);
    if (m.fd < 0 || ftruncate(m.fd, static_cast<off_t>(m.size)) != 0) {
        std::fprintf(stderr, "zentrix-wayland: no shared memory for a %dx%d buffer\n", width, height);
        return false;
    }
    m.memory = mmap(nullptr, m.size, PROT_READ | PROT_WRITE, MAP_SHARED, m.fd, 0);
    if (m.memory == MAP_FAILED) {
        m.memory = nullptr;
        std::fprintf(stderr, "zentrix-wayland: cannot map a %dx%d buffer\n", width, height);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(Wl.shm, m.fd, static_cast<int32_t>(m.size));
    m.width = width;
    m.height = height;
    m.count = count;
    for (int i = 0; i < count; ++i) {
        ShmBuffer& b = m.buffers[i];
        b.busy = false;
        b.staleCount = 0;
        b.whole = true;
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(one * static_cast<size_t>(i)), width,
                                             height, static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        b.pixels = reinterpret_cast<uint32_t*>(static_cast<char*>(m.memory) + one * static_cast<size_t>(i));
        wl_buffer_add_listener(b.buffer, &BufferListener, &b);
    }
    // The buffers keep the pool's memory; the pool itself is not needed again.
    wl_shm_pool_destroy(pool);
    return true;
}

void ReleaseBuffers(Cover& c)
{
    BufferSet& m = c.memory;
    for (int i = 0; i < m.count; ++i)
        wl_buffer_destroy(m.buffers[i].buffer);
    if (m.memory != nullptr)
        munmap(m.memory, m.size);
    if (m.fd >= 0)
        close(m.fd);
    m.fd = -1;
    m.memory = nullptr;
    m.size = 0;
    m.width = m.height = 0;
    m.count = 0;
}

void ShowBlack(Cover& c)
{
    ShmBuffer& b = c.memory.buffers[0];
    Attach(c, b);
    wl_surface_damage_buffer(c.surface, 0, 0, c.memory.width, c.memory.height);
    wl_surface_commit(c.surface);
    c.drawn = true;
}

void MakeBackBuffer(int32_t width, int32_t height)
{
    std::free(Back);
    Back = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), BytesPerPixel));
    if (Back == nullptr) {
        std::fprintf(stderr, "zentrix-wayland: no memory for a %dx%d picture\n", width, height);
        EndSaver(1);
    }
    ResizeSaver(PixelBuffer{Back, width, height, width});
}

bool CanDraw(const Cover& c)
{
    if (c.frame != nullptr)
        return false;
    for (int i = 0; i < c.memory.count; ++i)
        if (!c.memory.buffers[i].busy)
            return true;
    return false;
}

void CopyFrame(Cover& c, const FrameCopy& copy)
{
    BufferSet& m = c.memory;
    ShmBuffer* target = FreeBuffer(c);
    if (target == nullptr)
        return;
    const Rect all = {0, 0, m.width, m.height};
    const bool everything = copy.everything;
    const Rect* rects = everything ? &all : copy.rects;
    const int count = everything ? 1 : copy.count;
    if (target->whole) {
        CopyRect(m, *target, all);
    } else {
        for (int i = 0; i < target->staleCount; ++i)
            CopyRect(m, *target, target->stale[i]);
        for (int i = 0; i < count; ++i)
            CopyRect(m, *target, rects[i]);
    }
    target->staleCount = 0;
    target->whole = false;
    // The others miss this frame's changes until they take a copy.
    for (int i = 0; i < m.count; ++i) {
        ShmBuffer& other = m.buffers[i];
        if (&other == target || other.whole)
            continue;
        if (everything || other.staleCount + count > StaleCapacity) {
            other.whole = true;
            other.staleCount = 0;
        } else {
            std::memcpy(other.stale + other.staleCount, rects, sizeof *rects * static_cast<size_t>(count));
            other.staleCount += count;
        }
    }
    Attach(c, *target);
    // A still's picture drawn again while a frame was asked for: one callback is enough.
    if (c.frame != nullptr)
        wl_callback_destroy(c.frame);
    for (int i = 0; i < count; ++i)
        wl_surface_damage_buffer(c.surface, rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                                 rects[i].bottom - rects[i].top);
    c.frame = wl_surface_frame(c.surface);
    wl_callback_add_listener(c.frame, &FrameListener, &c);
    wl_surface_commit(c.surface);
}
