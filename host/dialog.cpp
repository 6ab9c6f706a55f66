// The settings dialog procedure: four check boxes over the settings flags, OK that
// saves them, Cancel, and the two contact links. No state of its own. Main thread.
// The dialog is to be run with DialogBoxParamW: its captions are Russian, and the
// ANSI call would pass them through the system's ANSI code page, which turns them
// into question marks wherever that is not 1251. The procedure itself handles no text.
#include "host.h"

#include <shellapi.h>

#include "contact.h"

namespace {

enum : int {
    ShowFpsBox = 256,
    UnSortPointsBox = 257,
    MouseSensBox = 258,
    Move3DBox = 259,
    MailButton = 260,
    WebButton = 261,
};

struct Box {
    int id;
    uint8_t* flag;
};

const Box Boxes[] = {
    {ShowFpsBox, &ShowFPS},
    {UnSortPointsBox, &UnSortPoints},
    {MouseSensBox, &MouseSens},
    {Move3DBox, &Move3D},
};

void OpenLink(const char* target)
{
    ShellExecuteA(nullptr, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        for (const Box& b : Boxes)
            SendDlgItemMessageA(dialog, b.id, BM_SETCHECK, *b.flag, 0);
        return FALSE;  // the system leaves the focus alone
    }
    if (message != WM_COMMAND)
        return FALSE;
    // The whole of wParam: a command with a notification code matches no control.
    switch (wParam) {
    case IDOK:
        for (const Box& b : Boxes)
            *b.flag = SendDlgItemMessageA(dialog, b.id, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        SaveSettings();
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 1);
        return TRUE;
    case MailButton:
        OpenLink("mailto:" ZX_CONTACT_EMAIL);
        return FALSE;
    case WebButton:
        OpenLink(ZX_WEB_ADDRESS);
        return FALSE;
    default:
        return FALSE;
    }
}
