// A stand-in for the system's PASSWORD.CPL: VerifyScreenSavePwd answers what the test
// stored, records the owner window it was given, leaves the floating-point control
// words the test asked for, and records every load with the path of the copy loaded. Built without the export (ZX_NO_VERIFY) it stands for a
// module that lacks the function. No state beyond the registry.
#include <windows.h>

#include <cstdint>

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
    bool leaveX87 = false, leaveSse = false;
    uint16_t x87 = 0;
    uint32_t sse = 0;
    HKEY key = OpenRecordKey();
    if (key != nullptr) {
        answer = ReadDword(key, ZX_PASSWORD_ANSWER, 1) != 0;
        const DWORD none = 0xFFFFFFFF;
        const DWORD x87Word = ReadDword(key, ZX_PASSWORD_LEAVE_X87, none);
        const DWORD sseWord = ReadDword(key, ZX_PASSWORD_LEAVE_SSE, none);
        leaveX87 = x87Word != none;
        leaveSse = sseWord != none;
        x87 = static_cast<uint16_t>(x87Word);
        sse = sseWord;
        WriteDword(key, ZX_PASSWORD_CALLS, ReadDword(key, ZX_PASSWORD_CALLS, 0) + 1);
        WriteDword(key, ZX_PASSWORD_OWNER,
                   static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(owner)));
        RegCloseKey(key);
    }
    if (owner != nullptr && IsWindow(owner))
        SendMessageA(owner, RegisterWindowMessageA(ZX_PASSWORD_PROMPT_MESSAGE), 0, 0);
    // Last, so that nothing of the module's own runs with them.
    if (leaveSse)
        __asm__ volatile("ldmxcsr %0" : : "m"(sse) : "memory");
    if (leaveX87)
        __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(x87) : "memory");
    return answer;
}
#endif
