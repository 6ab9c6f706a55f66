// Stands in for the mail program and the browser in the dialog tests: records the
// command line it was started with under HKEY_CURRENT_USER\Software\ZentrixTest\Links.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ZentrixTest\\Links", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 1;
    const wchar_t* line = GetCommandLineW();
    RegSetValueExW(key, L"Last", 0, REG_SZ, reinterpret_cast<const BYTE*>(line),
                   static_cast<DWORD>((lstrlenW(line) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return 0;
}
