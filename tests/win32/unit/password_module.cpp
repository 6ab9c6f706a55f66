// A stand-in for the system's PASSWORD.CPL: VerifyScreenSavePwd answers what the test
// stored, records the owner window it was given, and records every load with the
// path of the copy loaded. Built without the export (ZX_NO_VERIFY) it stands for a
// module that lacks the function. No state beyond the registry.
#include <windows.h>

#include "tests/win32/unit/password_module.h"

namespace {

HKEY OpenRecordKey()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ZX_PASSWORD_MODULE_KEY, 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

DWORD ReadDword(HKEY key, const char* name, DWORD fallback)
{
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return fallback;
    return value;
}

void WriteDword(HKEY key, const char* name, DWORD value)
{
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void RecordLoad(HINSTANCE module)
{
    HKEY key = OpenRecordKey();
    if (key == nullptr)
        return;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    RegSetValueExA(key, ZX_PASSWORD_LOADED_FROM, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                   lstrlenA(path) + 1);
    WriteDword(key, ZX_PASSWORD_LOADS, ReadDword(key, ZX_PASSWORD_LOADS, 0) + 1);
    RegCloseKey(key);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        RecordLoad(module);
    return TRUE;
}

#ifndef ZX_NO_VERIFY
extern "C" BOOL WINAPI VerifyScreenSavePwd(HWND owner)
{
    BOOL answer = TRUE;
    HKEY key = OpenRecordKey();
    if (key != nullptr) {
        answer = ReadDword(key, ZX_PASSWORD_ANSWER, 1) != 0;
        WriteDword(key, ZX_PASSWORD_CALLS, ReadDword(key, ZX_PASSWORD_CALLS, 0) + 1);
        WriteDword(key, ZX_PASSWORD_OWNER,
                   static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(owner)));
        RegCloseKey(key);
    }
    if (owner != nullptr && IsWindow(owner))
        SendMessageA(owner, RegisterWindowMessageA(ZX_PASSWORD_PROMPT_MESSAGE), 0, 0);
    return answer;
}
#endif
