// The screen-saver password hooks: the system's password prompt before the saver may
// close, and the system's password-change dialog. Both libraries are loaded for the
// duration of one call and only from the system directory, never from the saver's own
// folder or the search path; the floating-point settings are the saver's again after
// either call. No state of its own; reads the window's close state.
// Main thread.
#include <cstdint>
#include <cstring>

#include "extended/x87.h"
#include "types/decimal.h"
#include "host/win32/host.h"
#include "host/win32/saver.h"

namespace {

typedef BOOL(WINAPI* VerifyScreenSavePwdProc)(HWND owner);
typedef DWORD(WINAPI* PwdChangePasswordProc)(LPCSTR provider, HWND owner, DWORD reserved1,
                                             DWORD reserved2);

// A bare library name would be looked for beside Zentrix.scr first, where anyone who
// can write a file could plant one; only the copy in the system directory is used.
HMODULE LoadSystemLibrary(const char* name)
{
    // The directory's text, a separator and one of the short names used below.
    char path[MAX_PATH + 16];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    if (path[length - 1] != '\\')
        path[length++] = '\\';
    const size_t nameLength = std::strlen(name);
    if (length + nameLength >= sizeof path)
        return nullptr;
    std::memcpy(path + length, name, nameLength + 1);
    HMODULE library = LoadLibraryA(path);
    // Handles up to 32 are error codes of the old loader.
    if (reinterpret_cast<uintptr_t>(library) <= 32)
        return nullptr;
    return library;
}

// A module may set the floating-point units as it likes (traps unmasked, another
// precision or rounding) and return without putting the saver's settings back;
// the saver's code after the call would trap or round with them.
bool VerifyKeepingArithmetic(VerifyScreenSavePwdProc verify)
{
    const FloatEnvironment saverOwn = SaveFloatEnvironment();
    const bool answer = verify(Saver.Window) != 0;
    RestoreFloatEnvironment(saverOwn);
    return answer;
}

}  // namespace

bool CheckPassword()
{
    if (Shared.PreviewMode)
        return true;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return true;
    DWORD usePassword = 0;
    DWORD length = sizeof usePassword;
    if (RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&usePassword), &length) != ERROR_SUCCESS ||
        usePassword == 0) {
        RegCloseKey(key);
        return true;
    }
    HMODULE library = LoadSystemLibrary("PASSWORD.CPL");
    if (library == nullptr) {
        RegCloseKey(key);
        return true;
    }
    const VerifyScreenSavePwdProc verify = reinterpret_cast<VerifyScreenSavePwdProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "VerifyScreenSavePwd")));

    // The prompt is the system's; while it is up the saver shows its cursor and
    // draws no frames.
    ShowCursor(TRUE);
    Saver.PaintEnabled = false;
    const bool answer = verify == nullptr || VerifyKeepingArithmetic(verify);
    ShowCursor(FALSE);
    // Unless the window went while the prompt was up, and its drawing objects with it.
    if (Saver.Close != CloseState::Closed)
        Saver.PaintEnabled = true;
    // A refused close starts the movement allowance afresh.
    Shared.MouseMoveCount = 0;

    FreeLibrary(library);
    RegCloseKey(key);
    return answer;
}

void ChangePassword()
{
    HMODULE library = LoadSystemLibrary("MPR.DLL");
    if (library == nullptr)
        return;
    const PwdChangePasswordProc change = reinterpret_cast<PwdChangePasswordProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "PwdChangePasswordA")));
    if (change != nullptr) {
        HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(ParseDecimal(Argument(2))));
        const FloatEnvironment saverOwn = SaveFloatEnvironment();
        change("SCRSAVE", owner, 0, 0);
        RestoreFloatEnvironment(saverOwn);
    }
    FreeLibrary(library);
}
