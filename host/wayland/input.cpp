// The input: every seat's keyboard and pointer, as the seat's capabilities come and
// go, their events mapped to the core's host-neutral input (EventEndsSaver). A
// system key is read through the seat's keymap (xkbcommon) as the hack reads it: a
// key pressed with Alt held, Alt itself, or F10. Owns the seats and their keymaps.
// Main thread.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include "host/wayland/wayland.h"
#include "types/state.h"

namespace {

struct Seat {
    uint32_t global = 0;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    // The keyboard's keymap and the modifiers the compositor says are down; null
    // until its keymap comes.
    xkb_keymap* keymap = nullptr;
    xkb_state* keys = nullptr;
};
xkb_context* Keymaps = nullptr;
List<Seat> Seats;

// The keyboard's and pointer's release requests come with version 3, the seat's
// own with 5, the version asked for.
constexpr uint32_t SeatReleaseVersion = 3, SeatVersion = 5;

void Input(const HostInput& input)
{
    if (EventEndsSaver(input))
        EndSaver(0);
}

// xkbcommon's keycodes are evdev's plus 8, as X's are.
constexpr uint32_t EvdevToXkb = 8;

void DropKeymap(Seat& s)
{
    xkb_state_unref(s.keys);
    xkb_keymap_unref(s.keymap);
    s.keys = nullptr;
    s.keymap = nullptr;
}

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    Seat& s = *static_cast<Seat*>(data);
    DropKeymap(s);
    void* text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                                                            : MAP_FAILED;
    close(fd);
    if (text == MAP_FAILED)
        return;
    if (Keymaps == nullptr)
        Keymaps = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (Keymaps != nullptr)
        s.keymap = xkb_keymap_new_from_buffer(Keymaps, static_cast<const char*>(text), size - 1,
                                              XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (s.keymap != nullptr)
        s.keys = xkb_state_new(s.keymap);
}
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state)
{
    Seat& s = *static_cast<Seat*>(data);
    bool system = false;
    if (s.keys != nullptr) {
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(s.keys, key + EvdevToXkb);
        system = xkb_state_mod_name_is_active(s.keys, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0 ||
                 sym == XKB_KEY_Alt_L || sym == XKB_KEY_Alt_R || sym == XKB_KEY_F10;
    } else {
        // No keymap: the keys where a PC keyboard has them.
        system = key == KEY_LEFTALT || key == KEY_RIGHTALT || key == KEY_F10;
    }
    Input(HostInput{state == WL_KEYBOARD_KEY_STATE_PRESSED ? InputKind::KeyDown : InputKind::KeyUp, 0, system});
}
void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group)
{
    Seat& s = *static_cast<Seat*>(data);
    if (s.keys != nullptr)
        xkb_state_update_mask(s.keys, depressed, latched, locked, 0, 0, group);
}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener KeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                               OnKey,    OnModifiers,     OnRepeatInfo};

// ---- Pointer

void OnPointerEnter(void*, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t)
{
    // No cursor over the saver.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}
void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void OnMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t)
{
    Input(HostInput{InputKind::Move});
}
// The evdev buttons by the core's numbers: left, middle and right as 1 to 3, the
// others after X's wheel steps (4 to 7), from 8 on, as X numbers them.
constexpr int FirstOtherButton = 8;
int ButtonNumber(uint32_t button)
{
    switch (button) {
    case BTN_LEFT:
        return LeftButton;
    case BTN_MIDDLE:
        return MiddleButton;
    case BTN_RIGHT:
        return RightButton;
    default:
        return button > BTN_MIDDLE ? FirstOtherButton + static_cast<int>(button - BTN_MIDDLE - 1) : FirstOtherButton;
    }
}
void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state)
{
    const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    Input(HostInput{down ? InputKind::ButtonDown : InputKind::ButtonUp, ButtonNumber(button)});
}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t)
{
    Input(HostInput{InputKind::Wheel});
}
void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener PointerListener = {OnPointerEnter, OnPointerLeave, OnMotion,       OnButton,
                                             OnAxis,         OnFrame,        OnAxisSource,   OnAxisStop,
                                             OnAxisDiscrete, OnAxisValue120};

// ---- Seat

void ReleaseKeyboard(Seat& s)
{
    DropKeymap(s);
    if (s.keyboard == nullptr)
        return;
    if (wl_keyboard_get_version(s.keyboard) >= SeatReleaseVersion)
        wl_keyboard_release(s.keyboard);
    else
        wl_keyboard_destroy(s.keyboard);
    s.keyboard = nullptr;
}

void ReleasePointer(Seat& s)
{
    if (s.pointer == nullptr)
        return;
    if (wl_pointer_get_version(s.pointer) >= SeatReleaseVersion)
        wl_pointer_release(s.pointer);
    else
        wl_pointer_destroy(s.pointer);
    s.pointer = nullptr;
}

void OnCapabilities(void* data, wl_seat* seat, uint32_t caps)
{
    Seat& s = *static_cast<Seat*>(data);
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && s.keyboard == nullptr) {
        s.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(s.keyboard, &KeyboardListener, &s);
    } else if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) == 0) {
        ReleaseKeyboard(s);
    }
    if ((caps & WL_SEAT_CAPABILITY_POINTER) != 0 && s.pointer == nullptr) {
        s.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(s.pointer, &PointerListener, &s);
    } else if ((caps & WL_SEAT_CAPABILITY_POINTER) == 0) {
        ReleasePointer(s);
    }
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener SeatListener = {OnCapabilities, OnSeatName};

void ReleaseSeat(Seat& s)
{
    ReleaseKeyboard(s);
    ReleasePointer(s);
    if (wl_seat_get_version(s.seat) >= SeatVersion)
        wl_seat_release(s.seat);
    else
        wl_seat_destroy(s.seat);
    FreeRecord(&s);
}

}  // namespace

void AddSeat(uint32_t global, uint32_t version)
{
    Seat* s = NewRecord<Seat>();
    if (s == nullptr || !Append(Seats, s)) {
        FreeRecord(s);
        std::fprintf(stderr, "zentrix-wayland: no memory for seat %u\n", global);
        return;
    }
    s->global = global;
    s->seat = static_cast<wl_seat*>(
        wl_registry_bind(Wl.registry, global, &wl_seat_interface, version < SeatVersion ? version : SeatVersion));
    wl_seat_add_listener(s->seat, &SeatListener, s);
}

bool RemoveSeat(uint32_t global)
{
    for (int i = 0; i < Seats.count; ++i)
        if (Seats.items[i]->global == global) {
            ReleaseSeat(*Seats.items[i]);
            RemoveAt(Seats, i);
            return true;
        }
    return false;
}

void ReleaseSeats()
{
    for (Seat* s : Seats)
        ReleaseSeat(*s);
    Clear(Seats);
    xkb_context_unref(Keymaps);
    Keymaps = nullptr;
}
