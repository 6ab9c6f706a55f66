// The settings store: the flags of the settings table under
// HKEY_LOCAL_MACHINE\Software\Zentrix, one REG_SZ digit each. Owns no state of its
// own (the flags are the shared saver state). Main thread.
#include <cstring>

#include "host/win32/host.h"
#include "types/settings_rule.h"

namespace {

const char SettingsKey[] = "Software\\Zentrix";

}  // namespace

void LoadSettings()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    BYTE buffer[SettingsBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    for (const SettingInfo& s : Settings) {
        DWORD length = SettingsQuerySize;
        const bool found =
            RegQueryValueExA(key, s.name, nullptr, nullptr, buffer, &length) == ERROR_SUCCESS;
        *s.flag = ApplyStoredSetting(*s.flag, s.onByDefault != 0, found, buffer, found ? length : 0);
    }
    RegCloseKey(key);
}

void SaveSettings()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS &&
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    // The system counts a zero that directly follows a string's counted bytes as part
    // of the value, so each digit is taken from a text where another digit follows it:
    // the value is then the one byte we asked for.
    static const char Digits[] = "010";
    for (const SettingInfo& s : Settings) {
        const char* digit = &Digits[*s.flag != 0 ? 1 : 0];
        RegSetValueExA(key, s.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(digit), 1);
    }
    RegCloseKey(key);
}
