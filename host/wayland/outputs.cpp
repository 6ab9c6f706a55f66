// The window and the outputs: one full-screen xdg toplevel per wl_output, without
// the compositor's frame, the cloud on one of them and black on the others; an
// output that appears gets its cover, one that goes loses it, and the cloud moves
// to another cover when its own goes. Owns the covers. Main thread.
#include <cstring>

#include "host/wayland/wayland.h"
#include "host/wayland/xdg-decoration-client.h"
#include "host/wayland/xdg-shell-client.h"
#include "render/frame.h"
#include "render/overlay.h"

List<Cover> Covers;

namespace {

constexpr char Title[] = "Zentrix";
constexpr char AppId[] = "zentrix";
// wl_output's name event and its release request come with these versions.
constexpr uint32_t OutputNameVersion = 4, OutputReleaseVersion = 3;
// Set once the start's outputs have their toplevels: those that come later get
// theirs as they appear.
bool ToplevelsMade = false;

// The cover's buffers for its configured size, and its first picture: black, or
// for the cloud a back buffer of the same size handed to the core (the next frame
// draws everything).
void Lay(Cover& c)
{
    int32_t width = 0, height = 0;
    CoverSize(c, width, height);
    if (width <= 0 || height <= 0)
        return;
    // At the next commit, with a new buffer or the one shown: an output whose scale
    // went from 1 to 2 at the same device size keeps its picture, at its new scale.
    wl_surface_set_buffer_scale(c.surface, c.scale);
    const bool sameSize = c.memory.width == width && c.memory.height == height;
    if (c.cloud) {
        if (sameSize && c.memory.count == MaxBuffers && Host.BackBuffer.pixels != nullptr &&
            Host.BackBuffer.width == width && Host.BackBuffer.height == height)
            return;
        if (!MakeBuffers(c, width, height, MaxBuffers))
            EndSaver(1);
        MakeBackBuffer(width, height);
        // A still (past -frames) shows its last picture at the new size at once.
        if (!Drawing())
            CopyFrame(c, RedrawFrame(DrawFpsOverlay));
    } else {
        if (sameSize && c.drawn)
            return;
        if (!MakeBuffers(c, width, height, 1))
            EndSaver(1);
        ShowBlack(c);
    }
}

void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}

void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    Cover& c = *static_cast<Cover*>(data);
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        c.modeWidth = width;
        c.modeHeight = height;
    }
}

// A new scale or mode comes with the toplevel's next configure, which lays the cover
// out again.
void OnOutputDone(void*, wl_output*) {}

void OnScale(void* data, wl_output*, int32_t factor)
{
    static_cast<Cover*>(data)->scale = factor > 0 ? factor : 1;
}

void OnName(void* data, wl_output*, const char* name)
{
    Cover& c = *static_cast<Cover*>(data);
    std::snprintf(c.name, sizeof c.name, "%s", name);
}

void OnDescription(void*, wl_output*, const char*) {}

const wl_output_listener OutputListener = {OnGeometry, OnMode, OnOutputDone, OnScale, OnName, OnDescription};

void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*)
{
    Cover& c = *static_cast<Cover*>(data);
    c.width = width;
    c.height = height;
}

// The compositor asks the window to close (its kill binding): the user ends it.
void OnToplevelClose(void*, xdg_toplevel*)
{
    EndSaver(0);
}

void OnConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener ToplevelListener = {OnToplevelConfigure, OnToplevelClose, OnConfigureBounds,
                                                OnCapabilities};

void OnSurfaceConfigure(void* data, xdg_surface* shell, uint32_t serial)
{
    Cover& c = *static_cast<Cover*>(data);
    xdg_surface_ack_configure(shell, serial);
    c.configured = true;
    Lay(c);
    // The acknowledgement counts from the next commit, which a cover that keeps its
    // buffer (or a cloud with no frame to come) would not make.
    wl_surface_commit(c.surface);
}

const xdg_surface_listener SurfaceListener = {OnSurfaceConfigure};

void MakeToplevel(Cover& c)
{
    c.surface = wl_compositor_create_surface(Wl.compositor);
    c.shell = xdg_wm_base_get_xdg_surface(Wl.wmBase, c.surface);
    xdg_surface_add_listener(c.shell, &SurfaceListener, &c);
    c.toplevel = xdg_surface_get_toplevel(c.shell);
    xdg_toplevel_add_listener(c.toplevel, &ToplevelListener, &c);
    xdg_toplevel_set_title(c.toplevel, Title);
    xdg_toplevel_set_app_id(c.toplevel, AppId);
    if (Wl.decorations != nullptr) {
        // The client's side, which draws none.
        c.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(Wl.decorations, c.toplevel);
        zxdg_toplevel_decoration_v1_set_mode(c.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    xdg_toplevel_set_fullscreen(c.toplevel, c.output);
    wl_surface_commit(c.surface);
}

void ReleaseCover(Cover& c)
{
    if (c.frame != nullptr)
        wl_callback_destroy(c.frame);
    ReleaseBuffers(c);
    if (c.decoration != nullptr)
        zxdg_toplevel_decoration_v1_destroy(c.decoration);
    if (c.toplevel != nullptr)
        xdg_toplevel_destroy(c.toplevel);
    if (c.shell != nullptr)
        xdg_surface_destroy(c.shell);
    if (c.surface != nullptr)
        wl_surface_destroy(c.surface);
    if (wl_output_get_version(c.output) >= OutputReleaseVersion)
        wl_output_release(c.output);
    else
        wl_output_destroy(c.output);
    FreeRecord(&c);
}

// The cloud on c: two buffers and the back buffer at its size.
void GiveCloud(Cover& c)
{
    c.cloud = true;
    c.drawn = false;
    if (c.configured) {
        ReleaseBuffers(c);
        Lay(c);
    }
}

}  // namespace

void CoverSize(const Cover& c, int32_t& width, int32_t& height)
{
    if (c.width > 0 && c.height > 0) {
        width = c.width * c.scale;
        height = c.height * c.scale;
    } else {
        width = c.modeWidth;
        height = c.modeHeight;
    }
}

void AddOutput(uint32_t global, uint32_t version)
{
    Cover* c = NewRecord<Cover>();
    if (c == nullptr || !Append(Covers, c)) {
        FreeRecord(c);
        std::fprintf(stderr, "zentrix-wayland: no memory for a cover of output %u\n", global);
        return;
    }
    c->global = global;
    const uint32_t v = version < OutputNameVersion ? version : OutputNameVersion;
    c->output = static_cast<wl_output*>(wl_registry_bind(Wl.registry, global, &wl_output_interface, v));
    wl_output_add_listener(c->output, &OutputListener, c);
    // One that appears while the saver runs is covered at once.
    if (ToplevelsMade) {
        if (CloudCover() == nullptr)
            c->cloud = true;
        MakeToplevel(*c);
    }
}

bool RemoveOutput(uint32_t global)
{
    for (int i = 0; i < Covers.count; ++i) {
        Cover* c = Covers.items[i];
        if (c->global != global)
            continue;
        const bool hadCloud = c->cloud;
        RemoveAt(Covers, i);
        ReleaseCover(*c);
        if (hadCloud && Covers.count > 0)
            GiveCloud(*Covers.items[0]);
        return true;
    }
    return false;
}

void MakeToplevels()
{
    for (Cover* c : Covers)
        MakeToplevel(*c);
    ToplevelsMade = true;
}

bool ChooseCloud(const char* name)
{
    // With no output yet, the first to come takes the cloud; a name none has is
    // refused as where there are others.
    if (Covers.count == 0)
        return name == nullptr;
    for (Cover* c : Covers)
        if (name != nullptr && std::strcmp(c->name, name) == 0) {
            c->cloud = true;
            return true;
        }
    if (name != nullptr)
        return false;
    Covers.items[0]->cloud = true;
    return true;
}

Cover* CloudCover()
{
    for (Cover* c : Covers)
        if (c->cloud)
            return c;
    return nullptr;
}

void ReleaseCovers()
{
    for (Cover* c : Covers)
        ReleaseCover(*c);
    Clear(Covers);
}
