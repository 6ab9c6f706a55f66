// The saver window's procedure: creation starts the animation, every size change
// remakes the back buffer and the view values, paint messages reach the painter
// while the window has the focus, and the inputs of the mode end the saver through
// one close sequence that asks the password first. Writes Saver.Close and
// the shared window variables of host.h. Main thread only.
#include "host/win32/covers.h"
#include "render/frame.h"
#include "host/win32/host.h"
#include "host/win32/saver.h"

void OnCreate()
{
    Saver.PaintEnabled = true;
    Saver.Start.settings = Shared;
    StartSaver(Saver.Start);
}

// The objects of the back buffer go DC first: a bitmap that is still selected into
// a device context cannot be deleted.
static void FreeDrawingObjects(HWND window)
{
    if (Saver.WindowDC != nullptr)
        ReleaseDC(window, Saver.WindowDC);
    if (Saver.BackDC != nullptr)
        DeleteDC(Saver.BackDC);
    if (Saver.BackBitmap != nullptr)
        DeleteObject(Saver.BackBitmap);
    Saver.WindowDC = nullptr;
    Saver.BackDC = nullptr;
    Saver.BackBitmap = nullptr;
    Host.BackBuffer = PixelBuffer{nullptr, 0, 0, 0};
}

// A 32-bit top-down DIB section of the client area, so that the core's fills write
// its memory directly; at least 1 x 1, so that a window still being made has a
// bitmap to select.
static HBITMAP MakeBackBitmap(int32_t width, int32_t height, void** bits)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width > 1 ? width : 1;
    info.bmiHeader.biHeight = -(height > 1 ? height : 1);  // negative: top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(Saver.WindowDC, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

void OnSize(HWND window)
{
    FreeDrawingObjects(window);
    GetClientRect(window, &Saver.ClientRect);
    Saver.WindowDC = GetDC(window);
    Saver.BackDC = CreateCompatibleDC(Saver.WindowDC);
    SetTextColor(Saver.BackDC, RGB(255, 255, 255));
    // The overlay's text is drawn on black.
    SetBkColor(Saver.BackDC, RGB(0, 0, 0));
    void* bits = nullptr;
    Saver.BackBitmap = MakeBackBitmap(Saver.ClientRect.right, Saver.ClientRect.bottom, &bits);
    PixelBuffer buffer = {nullptr, 0, 0, 0};
    if (Saver.BackBitmap != nullptr) {
        buffer = PixelBuffer{static_cast<uint32_t*>(bits), Saver.ClientRect.right, Saver.ClientRect.bottom,
                             Saver.ClientRect.right};
        SelectObject(Saver.BackDC, Saver.BackBitmap);
    }
    ResizeSaver(buffer);
}

void FinishClose()
{
    Saver.Close = CloseState::Closed;
    ExitRequested = true;
    WritePaintCount();
    RemoveCovers();
    FreeDrawingObjects(Saver.Window);
    Saver.PaintEnabled = false;
    PostQuitMessage(0);
}

// Runs for every kind of close request, possibly several times: once it has done
// its work, or while the password prompt it started is still up, it does nothing.
void CloseSaver()
{
    if (Saver.Close != CloseState::Running)
        return;
    Saver.Close = CloseState::Asking;
    bool mayClose = CheckPassword();
    // The prompt dispatches the window's messages: should the window have gone
    // meanwhile, its destruction has finished the close already.
    if (Saver.Close != CloseState::Asking)
        return;
    if (!mayClose) {
        Saver.Close = CloseState::Running;
        MarkViewLost();  // the prompt was over the window
        return;
    }
    FinishClose();
}

namespace {

// The input messages as the core's events: a key that comes as WM_SYSKEYDOWN (with
// Alt, or F10) is a system key.
struct InputMessage {
    UINT message;
    HostInput input;
};
constexpr InputMessage InputMessages[] = {
    {WM_KEYDOWN, {InputKind::KeyDown}},
    {WM_SYSKEYDOWN, {InputKind::KeyDown, 0, true}},
    {WM_KEYUP, {InputKind::KeyUp}},
    {WM_SYSKEYUP, {InputKind::KeyUp, 0, true}},
    {WM_LBUTTONDOWN, {InputKind::ButtonDown, LeftButton}},
    {WM_MBUTTONDOWN, {InputKind::ButtonDown, MiddleButton}},
    {WM_RBUTTONDOWN, {InputKind::ButtonDown, RightButton}},
    {WM_LBUTTONUP, {InputKind::ButtonUp, LeftButton}},
    {WM_MBUTTONUP, {InputKind::ButtonUp, MiddleButton}},
    {WM_RBUTTONUP, {InputKind::ButtonUp, RightButton}},
    {WM_MOUSEWHEEL, {InputKind::Wheel}},
    {WM_MOUSEMOVE, {InputKind::Move}},
};
// Each of the three buttons pressed and released.
static_assert(sizeof InputMessages / sizeof InputMessages[0] == 6 + 2 * RightButton, "every button's two messages");

}  // namespace

void OnSaverInput(UINT message)
{
    for (const InputMessage& m : InputMessages)
        if (m.message == message) {
            if (EventEndsSaver(m.input))
                CloseSaver();
            return;
        }
}

bool OnCloseRequest(UINT message, WPARAM wParam)
{
    // The default handling of WM_CLOSE would destroy the window whatever the
    // password said; the saver's windows go with the process instead. SC_CLOSE passed
    // on would come back as WM_CLOSE and ask a second time; its forms with other low
    // bits do come back that way, and ask once.
    if (message != WM_CLOSE && !(message == WM_SYSCOMMAND && wParam == SC_CLOSE))
        return false;
    CloseSaver();
    return true;
}

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (OnCloseRequest(message, wParam))
        return 0;
    switch (message) {
    case WM_CREATE:
        OnCreate();
        break;
    case WM_DESTROY:
        CloseSaver();
        break;
    // Once the close has gone through, the drawing objects are gone for good: a
    // late size or focus message must neither remake them nor let a paint in.
    case WM_SIZE:
        if (Saver.Close != CloseState::Closed)
            OnSize(window);
        break;
    case WM_SETFOCUS:
        if (Saver.Close != CloseState::Closed) {
            Saver.PaintEnabled = true;
            MarkViewLost();  // whatever took the focus may have covered the window
        }
        break;
    case WM_ERASEBKGND:
        // A system expose: the paint that asks for it has already copied its frame,
        // so the next frame copies everything.
        MarkViewLost();
        break;
    case WM_KILLFOCUS:
        Saver.PaintEnabled = false;
        break;
    case WM_PAINT:
        if (Saver.PaintEnabled)
            PaintFrame();
        if (ValidatePaintedWindow(window))
            return 0;
        break;
    case WM_NCDESTROY:
        Saver.PaintEnabled = false;
        // Nothing in the saver destroys its own window without a close that was
        // let through; should it go anyway, a saver without a window must not
        // linger.
        if (Saver.Close != CloseState::Closed)
            FinishClose();
        break;
    case WM_DISPLAYCHANGE:
        if (Saver.Close != CloseState::Closed)
            FollowDisplayLayout();
        break;
    default:
        OnSaverInput(message);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
