// The settings dialog procedure: a check box for each setting, OK that
// saves them, Cancel, and the two contact links. No state of its own. Main thread.
// The dialog is to be run with DialogBoxParamW: its captions are Russian, and the
// ANSI call would pass them through the system's ANSI code page, which turns them
// into question marks wherever that is not 1251. The procedure itself handles no text.
#include "host/win32/host.h"

#include <shellapi.h>

#include "host/win32/contact.h"
#include "types/dialog_ids.h"

namespace {

void OpenLink(const char* target)
{
    ShellExecuteA(nullptr, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        for (int i = 0; i < SettingCount; ++i)
            SendDlgItemMessageA(dialog, ZX_SETTING_BOX(i), BM_SETCHECK, *Settings[i].flag, 0);
        return FALSE;  // the system leaves the focus alone
    }
    if (message != WM_COMMAND)
        return FALSE;
    // The whole of wParam: a command with a notification code matches no control.
    switch (wParam) {
    case IDOK:
        for (int i = 0; i < SettingCount; ++i)
            *Settings[i].flag =
                SendDlgItemMessageA(dialog, ZX_SETTING_BOX(i), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        SaveSettings();
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 1);
        return TRUE;
    case ZX_MAIL_BUTTON:
        OpenLink("mailto:" ZX_CONTACT_EMAIL);
        return FALSE;
    case ZX_WEB_BUTTON:
        OpenLink(ZX_WEB_ADDRESS);
        return FALSE;
    default:
        return FALSE;
    }
}
