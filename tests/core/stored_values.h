// What the settings tests share: the settings with the start values the saver
// documents, and the shapes a stored value can have in the registry (written by the
// saver, by hand, or by other programs) with the flag each leaves. The rule's test
// and the registry's test both run this one table. No state.
#pragma once

#include <cstdint>
#include <string>

#include "types/settings_rule.h"

// Every setting in the table's order, with its documented start value: the table in
// types/state.h is checked against it, so a new setting fails until it is added here.
struct StatedSetting {
    const char* name;
    uint8_t startValue;
};
inline const StatedSetting StatedSettings[] = {
    {"ShowFPS", 0},
    {"UnSortPoints", 0},
    {"MouseSens", 1},
    {"Move3D", 1},
};

// The registry's own numbers for the types the table stores.
enum class StoredType : uint32_t { Text = 1, Binary = 3, Dword = 4 };

struct StoredValue {
    const char* name;
    StoredType type;
    std::string bytes;  // as stored, nothing added
    uint8_t offFlag;    // a flag that starts off afterwards
    uint8_t onFlag;     // a flag that starts on afterwards
    // Whether the saver's query returns it: not when it is longer than the query's room.
    bool Fits() const { return bytes.size() <= SettingsQuerySize; }
};

inline std::string StoredBytes(const char* text, size_t length) { return std::string(text, length); }

inline const StoredValue StoredValues[] = {
    {"1 alone", StoredType::Text, "1", 1, 1},
    {"1 and a zero", StoredType::Text, StoredBytes("1\0", 2), 1, 1},
    {"0 alone", StoredType::Text, "0", 0, 0},
    {"0 and a zero", StoredType::Text, StoredBytes("0\0", 2), 0, 0},
    {"yes", StoredType::Text, StoredBytes("yes\0", 4), 0, 1},
    {"no", StoredType::Text, StoredBytes("no\0", 3), 0, 1},
    {"2", StoredType::Text, StoredBytes("2\0", 2), 0, 1},
    {"10", StoredType::Text, StoredBytes("10\0", 3), 0, 1},
    {"00", StoredType::Text, StoredBytes("00\0", 3), 0, 1},
    {"blank then 1", StoredType::Text, StoredBytes(" 1\0", 3), 0, 1},
    {"blank then 0", StoredType::Text, StoredBytes(" 0\0", 3), 0, 1},
    {"empty, no bytes", StoredType::Text, "", 0, 1},
    {"empty, one zero", StoredType::Text, StoredBytes("\0", 1), 0, 1},
    {"DWORD 1", StoredType::Dword, StoredBytes("\x01\0\0\0", 4), 0, 1},
    {"DWORD 0", StoredType::Dword, StoredBytes("\0\0\0\0", 4), 0, 1},
    // The same bytes as the text "1": the type is not looked at.
    {"DWORD 0x31", StoredType::Dword, StoredBytes("1\0\0\0", 4), 1, 1},
    {"binary 1", StoredType::Binary, "1", 1, 1},
    {"1, zero, more text", StoredType::Text, StoredBytes("1\0xy", 4), 1, 1},
    {"0, zero, more text", StoredType::Text, StoredBytes("0\0xy", 4), 0, 0},
    {"127 bytes of text", StoredType::Text, std::string(SettingsQuerySize, '1'), 0, 1},
    {"127 bytes: 1 then zeros", StoredType::Text, "1" + std::string(SettingsQuerySize - 1, '\0'), 1, 1},
    {"127 bytes: 0 then zeros", StoredType::Text, "0" + std::string(SettingsQuerySize - 1, '\0'), 0, 0},
    // One byte too many for the query, which then fails.
    {"128 bytes: 1 then zeros", StoredType::Text, "1" + std::string(SettingsQuerySize, '\0'), 0, 1},
    {"128 bytes: 0 then zeros", StoredType::Text, "0" + std::string(SettingsQuerySize, '\0'), 0, 1},
};
