// zentrix-wayland: connects to the compositor, covers every output, and runs the
// core's frames on the cloud's cover, one per period and only when the compositor
// asks for one, until the input that ends the saver or a signal. Owns the
// connection and its globals. One thread.
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host/common/clock.h"
#include "host/wayland/wayland.h"
#include "host/wayland/xdg-decoration-client.h"
#include "host/wayland/xdg-shell-client.h"
#include "render/frame.h"
#include "render/overlay.h"
#include "types/state.h"

// OnGlobal fills this in during main's first round trip. A member stays null when the compositor
// doesn't offer it; main refuses to go on without compositor, shm and wmBase, but decorations may
// stay null.
Globals Wl;

namespace {

// The highest versions asked for. Binding above the offered version is a protocol error, hence
// Lower: a compositor offered at 6 is bound at 4, one offered at 3 at 3.
constexpr uint32_t CompositorVersion = 4, WmBaseVersion = 2, DecorationVersion = 1;
int SignalFd = -1;
FrameBudget Budget;  // -frames

void OnPing(void*, xdg_wm_base* base, uint32_t serial)
{
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener WmBaseListener = {OnPing};

uint32_t Lower(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

// Runs for each global that exists at the start and again for one that appears later. The numeric
// name is what OnGlobalRemove later receives.
void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        Wl.compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, Lower(version, CompositorVersion)));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        Wl.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        Wl.wmBase = static_cast<xdg_wm_base*>(
            wl_registry_bind(registry, name, &xdg_wm_base_interface, Lower(version, WmBaseVersion)));
        xdg_wm_base_add_listener(Wl.wmBase, &WmBaseListener, nullptr);
    } else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
        Wl.decorations = static_cast<zxdg_decoration_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, DecorationVersion));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        AddOutput(name, version);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        AddSeat(name, version);
    }
}

// Names are unique across all kinds of globals, so a seat is looked for only when no output had
// this one. Other globals match neither and are ignored.
void OnGlobalRemove(void*, wl_registry*, uint32_t name)
{
    if (!RemoveOutput(name))
        RemoveSeat(name);
}
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// Even with paceOnly the copy is called, with no pieces, because CopyFrame also commits and asks
// for the next frame callback, which paces the loop.
void RunFrame(Cover& c)
{
    AdvanceTestClock();
    if (Options.paceOnly)
        CopyFrame(c, FrameCopy{false, 0, nullptr});
    else
        CopyFrame(c, SaverFrame(DrawFpsOverlay));
}

// Dispatches what came, then waits until the connection or a signal has something,
// or timeoutMs passes (forever when negative).
void Wait(int timeoutMs)
{
    wl_display* d = Wl.display;
    // Preparing a read fails while events are still queued. They are dispatched first, or poll
    // could sleep on events already taken from the socket.
    while (wl_display_prepare_read(d) != 0)
        if (wl_display_dispatch_pending(d) < 0)
            ConnectionLost();
    // EAGAIN means the socket is full: the unsent requests stay queued for a later flush.
    if (wl_display_flush(d) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(d);
        ConnectionLost();
    }
    pollfd fds[2] = {{wl_display_get_fd(d), POLLIN, 0}, {SignalFd, POLLIN, 0}};
    const int n = poll(fds, 2, timeoutMs);
    // POLLERR and POLLHUP count too, so that the read reports a dead connection instead of poll
    // returning at once forever. A prepared read must end in either a read or a cancel, also on
    // timeout or when poll fails.
    if (n > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(d) < 0)
            ConnectionLost();
    } else {
        wl_display_cancel_read(d);
    }
    // Comes after the prepared read is settled: EndSaver makes a round trip, which reads the
    // display itself and would wait forever on a read still announced here.
    if (n > 0 && (fds[1].revents & POLLIN) != 0)
        EndSaver(0);
    // Reading only queued the events; their handlers run here and may free covers or end the
    // program.
    if (wl_display_dispatch_pending(d) < 0)
        ConnectionLost();
}

[[noreturn]] void Run()
{
    FramePacing pacing;
    for (;;) {
        // Looked up anew on each turn, since a handler run by Wait may have released the cover or
        // moved the cloud.
        Cover* c = CloudCover();
        // None of these changes by time passing, so the wait has no limit. The null test must come
        // first, and count is 0 until a configure has made the buffers.
        if (c == nullptr || !Drawing() || c->memory.count == 0 || !CanDraw(*c)) {
            Wait(-1);
            continue;
        }
        const uint32_t waitUs = FrameWait(pacing, static_cast<uint32_t>(MonotonicMicroseconds()), Options.delayUs);
        if (waitUs > 0) {
            // Rounded up to whole milliseconds: 1 and 1000 give 1, 1001 gives 2. Rounding down
            // would turn 1 to 999 into 0 and spin.
            Wait(static_cast<int>((waitUs + 999) / 1000));
            continue;
        }
        RunFrame(*c);
        CountFrame(Budget);
    }
}

// libwayland's own complaints (a request that met a closed socket) are left out:
// ConnectionLost says it in one line.
void QuietLog(const char*, va_list) {}

// SIGTERM, SIGINT and SIGHUP arrive as reads of SignalFd, in the loop.
bool CatchSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    // Blocked first, or the default action would kill the process before the descriptor could
    // report the signal.
    if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0)
        return false;
    SignalFd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    return SignalFd >= 0;
}

}  // namespace

bool Drawing()
{
    return FramesRemain(Budget);
}

void ConnectionLost()
{
    const int error = wl_display_get_error(Wl.display);
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    if (error == EPROTO) {
        const uint32_t code = wl_display_get_protocol_error(Wl.display, &interface, &id);
        std::fprintf(stderr, "zentrix-wayland: the compositor ended the connection (error %u on %s)\n", code,
                     interface != nullptr ? interface->name : "the display");
    } else {
        std::fprintf(stderr, "zentrix-wayland: the connection to the compositor was lost (%s)\n",
                     std::strerror(error != 0 ? error : EPIPE));
    }
    std::exit(1);
}

void EndSaver(int code)
{
    // Covers go before wmBase, as destroying xdg_wm_base while its surfaces live is a protocol
    // error.
    ReleaseCovers();
    ReleaseSeats();
    if (Wl.decorations != nullptr)
        zxdg_decoration_manager_v1_destroy(Wl.decorations);
    if (Wl.wmBase != nullptr)
        xdg_wm_base_destroy(Wl.wmBase);
    if (Wl.shm != nullptr)
        wl_shm_destroy(Wl.shm);
    if (Wl.compositor != nullptr)
        wl_compositor_destroy(Wl.compositor);
    wl_registry_destroy(Wl.registry);
    // The releases reach the compositor before the connection closes.
    wl_display_roundtrip(Wl.display);
    wl_display_disconnect(Wl.display);
    std::exit(code);
}

int main(int argc, char** argv)
{
    switch (ParseOptions(argc, argv)) {
    case ParseResult::Help:
        PrintUsage(stdout);
        return 0;
    case ParseResult::Bad:
        return 1;
    case ParseResult::Run:
        break;
    }
    if (!CatchSignals()) {
        std::fprintf(stderr, "zentrix-wayland: cannot catch signals: %s\n", std::strerror(errno));
        return 1;
    }
    wl_log_set_handler_client(QuietLog);
    Wl.display = wl_display_connect(nullptr);
    if (Wl.display == nullptr) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        std::fprintf(stderr, "zentrix-wayland: no Wayland compositor at '%s'\n", name != nullptr ? name : "wayland-0");
        return 1;
    }
    Wl.registry = wl_display_get_registry(Wl.display);
    wl_registry_add_listener(Wl.registry, &RegistryListener, nullptr);
    // The globals, then what the outputs say of themselves (their names).
    if (wl_display_roundtrip(Wl.display) < 0 || wl_display_roundtrip(Wl.display) < 0)  // NOLINT(misc-redundant-expression)
        ConnectionLost();
    const char* missing = Wl.compositor == nullptr ? "wl_compositor"
                          : Wl.shm == nullptr      ? "wl_shm"
                          : Wl.wmBase == nullptr   ? "xdg_wm_base"
                                                   : nullptr;
    if (missing != nullptr) {
        std::fprintf(stderr, "zentrix-wayland: the compositor offers no %s\n", missing);
        return 1;
    }
    if (!ChooseCloud(Options.output)) {
        std::fprintf(stderr, "zentrix-wayland: no output is named '%s' (outputs:", Options.output);
        for (const Cover* c : Covers)
            std::fprintf(stderr, " %s", c->name[0] != '\0' ? c->name : "(unnamed)");
        std::fprintf(stderr, "%s)\n", Covers.count == 0 ? " none" : "");
        return 1;
    }
    // Set before any cover is laid out, because Lay asks Drawing whether to redraw a still.
    Budget = BudgetOf(Options.frames);
    TickStepMs = Options.tickStep;
    StartSaver(SaverStart{Shared, Options.haveSeed ? Options.seed : ClockSeed(), HostTickCount, 0});
    MakeToplevels();
    Run();
}
