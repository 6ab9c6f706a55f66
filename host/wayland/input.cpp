// The input: every seat's keyboard and pointer, as the seat's capabilities come and
// go, their events mapped to the core's rule of what ends the saver. Keys are read
// as evdev codes, without a keymap: any key counts. Owns the seats. Main thread.
#include <linux/input-event-codes.h>
#include <unistd.h>

#include "host/wayland/wayland.h"
#include "types/state.h"

namespace {

struct Seat {
    uint32_t global = 0;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
};
std::vector<Seat*> Seats;

// The keyboard's and pointer's release requests come with version 3, the seat's
// own with 5, the version asked for.
constexpr uint32_t SeatReleaseVersion = 3, SeatVersion = 5;

void Input(SaverInput input)
{
    if (InputEndsSaver(input))
        EndSaver(0);
}

// ---- Keyboard

void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t)
{
    close(fd);
}
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state)
{
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
        Input(SaverInput::Key);
}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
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
    Input(SaverInput::Motion);
}
void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state)
{
    // Left and right end it; the middle one does not, as on Windows.
    if (state == WL_POINTER_BUTTON_STATE_PRESSED && (button == BTN_LEFT || button == BTN_RIGHT))
        Input(SaverInput::Button);
}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t)
{
    Input(SaverInput::Wheel);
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
    delete &s;
}

}  // namespace

void AddSeat(uint32_t global, uint32_t version)
{
    Seat* s = new Seat;
    s->global = global;
    s->seat = static_cast<wl_seat*>(
        wl_registry_bind(Wl.registry, global, &wl_seat_interface, version < SeatVersion ? version : SeatVersion));
    wl_seat_add_listener(s->seat, &SeatListener, s);
    Seats.push_back(s);
}

bool RemoveSeat(uint32_t global)
{
    for (size_t i = 0; i < Seats.size(); ++i)
        if (Seats[i]->global == global) {
            ReleaseSeat(*Seats[i]);
            Seats.erase(Seats.begin() + static_cast<ptrdiff_t>(i));
            return true;
        }
    return false;
}

void ReleaseSeats()
{
    for (Seat* s : Seats)
        ReleaseSeat(*s);
    Seats.clear();
}
