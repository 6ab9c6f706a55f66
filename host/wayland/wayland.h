// zentrix-wayland's modules and what they share: the covers (one full-screen
// toplevel per output, outputs.cpp), their buffers and the copy of the core's frames
// into them (copy.cpp), the seat's input (input.cpp), the command line
// (options.cpp) and the connection and its loop (main.cpp). One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <wayland-client.h>

#include "host/common/options.h"
#include "render/frame.h"
#include "types/types.h"

struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

// ---- Records and lists of them, in memory from malloc (no C++ library) ------

// A record with its start values, or null without memory; FreeRecord frees it.
template <class T>
T* NewRecord()
{
    void* memory = std::malloc(sizeof(T));
    return memory != nullptr ? new (memory) T : nullptr;
}
template <class T>
void FreeRecord(T* record)
{
    std::free(record);
}

// Records in their order of arrival.
template <class T>
struct List {
    T** items = nullptr;
    int count = 0;
    T** begin() const { return items; }
    T** end() const { return items + count; }
};
// Appends item; false without memory.
template <class T>
bool Append(List<T>& list, T* item)
{
    T** grown = static_cast<T**>(std::realloc(list.items, sizeof(T*) * static_cast<size_t>(list.count + 1)));
    if (grown == nullptr)
        return false;
    list.items = grown;
    list.items[list.count++] = item;
    return true;
}
template <class T>
void RemoveAt(List<T>& list, int i)
{
    std::memmove(list.items + i, list.items + i + 1, sizeof(T*) * static_cast<size_t>(list.count - i - 1));
    --list.count;
}
template <class T>
void Clear(List<T>& list)
{
    std::free(list.items);
    list = List<T>{};
}

// ---- The connection and its globals (main.cpp) -------------------------------

struct Globals {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    struct xdg_wm_base* wmBase = nullptr;
    struct zxdg_decoration_manager_v1* decorations = nullptr;  // where offered
};
extern Globals Wl;

// Ends the program: every cover, buffer and object released, the connection
// closed, exit with code.
[[noreturn]] void EndSaver(int code);
// The connection failed: one line, then exit 1.
[[noreturn]] void ConnectionLost();
// Whether frames are still to come (not past -frames).
bool Drawing();

// ---- Buffers and the copy (copy.cpp) -----------------------------------------

// What a buffer remembers of the changes it missed: two frames' pieces. A buffer
// that misses more (a compositor that releases at once, so that the other one is
// taken each time) takes the whole picture when its turn comes.
constexpr int StaleCapacity = 2 * MaxChangedPieces;

// One wl_shm buffer and whether the compositor still holds it.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    bool busy = false;  // attached and committed, not yet released
    // What changed in the core's buffer since this one last took a copy; whole:
    // everything did.
    Rect stale[StaleCapacity];
    int staleCount = 0;
    bool whole = true;
};

// A black cover takes one buffer, which never changes; the cloud's takes two.
constexpr int MaxBuffers = 2;

// A surface's memory: one shared-memory file holding its buffers, at device pixels.
struct BufferSet {
    int fd = -1;
    void* memory = nullptr;
    size_t size = 0;
    int32_t width = 0, height = 0;  // device pixels
    int count = 0;
    ShmBuffer buffers[MaxBuffers];
};

// ---- The covers (outputs.cpp) --------------------------------------------------

// One output and the full-screen toplevel that covers it.
struct Cover {
    uint32_t global = 0;  // the registry's name of its wl_output
    wl_output* output = nullptr;
    char name[64] = "";  // the output's name (wl_output version 4)
    int32_t scale = 1;   // the output's integer scale
    int32_t modeWidth = 0, modeHeight = 0;  // its current mode, device pixels
    wl_surface* surface = nullptr;
    xdg_surface* shell = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    // The size in surface units of the last configure (0: the client's choice).
    int32_t width = 0, height = 0;
    bool configured = false;
    bool cloud = false;      // shows the saver; else black
    bool drawn = false;      // its black is committed (black covers)
    wl_callback* frame = nullptr;  // the frame callback asked for, not yet done
    BufferSet memory;
};

// Every cover, in the order their outputs appeared.
extern List<Cover> Covers;

// Registry handlers for outputs: a new wl_output gets a cover, a removed one loses
// it (the cloud moving to another cover).
void AddOutput(uint32_t global, uint32_t version);
bool RemoveOutput(uint32_t global);
// The toplevels for every output known so far, after the start's round trips.
void MakeToplevels();
// Picks the cover of the cloud: the one named, else the first. False when a name
// was given and no output has it, none at all included.
bool ChooseCloud(const char* name);
// The device-pixel size a configured cover's buffer takes.
void CoverSize(const Cover& c, int32_t& width, int32_t& height);
// Every cover released (the exit).
void ReleaseCovers();
// The cover with the cloud, or null.
Cover* CloudCover();

// ---- The copy (copy.cpp) -------------------------------------------------------

// Makes the cover's buffers for width x height device pixels (count of them); false
// when memory fails.
bool MakeBuffers(Cover& c, int32_t width, int32_t height, int count);
void ReleaseBuffers(Cover& c);
// The black cover's one commit.
void ShowBlack(Cover& c);
// The core's back buffer for width x height, handed to the core (ResizeSaver).
void MakeBackBuffer(int32_t width, int32_t height);
// Whether the cloud cover can take a frame: a buffer free and no frame callback
// pending.
bool CanDraw(const Cover& c);
// Copies what the core says changed into a free buffer of the cloud's cover,
// damages just that, asks for the next frame callback and commits.
void CopyFrame(Cover& c, const FrameCopy& copy);

// ---- Input (input.cpp) ---------------------------------------------------------

void AddSeat(uint32_t global, uint32_t version);
bool RemoveSeat(uint32_t global);
void ReleaseSeats();

// ---- The command line (options.cpp) --------------------------------------------

// The shared options (host/common/options.h) and zentrix-wayland's own.
struct WaylandOptions : SaverOptions {
    const char* output = nullptr;  // -output NAME: the cloud's output
    bool paceOnly = false;         // the measuring floor: frames paced and committed, none drawn
};
extern WaylandOptions Options;

ParseResult ParseOptions(int argc, char** argv);
void PrintUsage(std::FILE* out);
